// Reading and writing the settings file against its table.
#include "port/settings_file.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>

#include "sound/sound_files.h"

namespace vx {
namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::optional<bool> ReadBool(std::string_view value) {
  const std::string v = Lower(value);
  if (v == "on" || v == "true" || v == "yes" || v == "1") return true;
  if (v == "off" || v == "false" || v == "no" || v == "0") return false;
  return std::nullopt;
}

// A choice as the table spells it, whatever the case it was written in.
std::optional<std::string_view> Choice(const SettingInfo& info, std::string_view value) {
  const std::string lower = Lower(value);
  for (const std::string_view choice : info.Choices)
    if (Lower(choice) == lower) return choice;
  return std::nullopt;
}

std::optional<int> ReadInt(std::string_view value) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size() || value.empty())
    return std::nullopt;
  return number;
}

constexpr int kPositionLimit = 1 << 16;

// A line's text as it may be quoted in one line of standard error: short, printable.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kMax = 60;
  std::string out;
  for (char c : text.substr(0, kMax)) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  if (text.size() > kMax) out += "...";
  return out;
}

// Bytes no text file a player writes holds: NUL and the control characters but tab and the
// line ends.
bool LooksBinary(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0x7F || (byte < 0x20 && c != '\t' && c != '\n' && c != '\r');
  });
}

std::string NotAFile(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory:
      return "a folder, not a file";
    case std::filesystem::file_type::fifo:
      return "a pipe, not a file";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
      return "a device, not a file";
    case std::filesystem::file_type::socket:
      return "a socket, not a file";
    default:
      return "not a file";
  }
}

// A temporary file of a write that was killed (its writer gone, and not just begun: a writer
// on another machine sharing the folder, or in another process namespace, looks gone too), or
// one far older than any write takes.
constexpr auto kGoneWriterGrace = std::chrono::seconds(5);
constexpr auto kAbandoned = std::chrono::minutes(10);

void ClearStaleTemps(const std::filesystem::path& target) {
  std::filesystem::path start = target.filename();
  start += ".tmp-";
  const auto& prefix = start.native();
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
    const std::filesystem::path file = entry.path().filename();
    const auto& name = file.native();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    // Only the names UniqueTempSuffix makes: digits and dashes.
    std::string suffix;
    for (auto c = name.begin() + static_cast<std::ptrdiff_t>(prefix.size()); c != name.end(); ++c)
      suffix += (*c >= '0' && *c <= '9') || *c == '-' ? static_cast<char>(*c) : '?';
    if (suffix.find('?') != std::string::npos) continue;
    std::error_code entryError;
    if (!entry.is_regular_file(entryError) || entry.is_symlink(entryError)) continue;
    const auto written = entry.last_write_time(entryError);
    if (entryError) continue;
    const auto age = now - written;
    if ((age > kGoneWriterGrace && TempWriterGone(suffix)) || age > kAbandoned)
      std::filesystem::remove(entry.path(), entryError);
  }
}

constexpr int kAsideNames = 99;

class NullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

}  // namespace

std::string UniqueTempSuffix() {
  static std::atomic<unsigned> count{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::to_string(ProcessId()) + "-" + std::to_string(count++) + "-" +
         std::to_string(static_cast<unsigned long long>(now) % 1000000007ULL);
}

std::vector<std::string> SplitNames(std::string_view value) {
  std::vector<std::string> names;
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    const std::string_view name = Trim(value.substr(0, comma));
    if (!name.empty()) names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return names;
}

SettingsFile::SettingsFile(std::span<const SettingInfo> table, NameCheck keyKnown,
                           NameCheck buttonKnown)
    : table_(table), keyKnown_(std::move(keyKnown)), buttonKnown_(std::move(buttonKnown)) {
  for (const SettingInfo& info : table_) values_.emplace_back(info.Default);
}

int SettingsFile::Find(std::string_view name) const {
  for (std::size_t i = 0; i < table_.size(); ++i)
    if (table_[i].Name == name) return static_cast<int>(i);
  return -1;
}

bool SettingsFile::Valid(const SettingInfo& info, std::string_view value) const {
  switch (info.Kind) {
    case SettingKind::kBool:
      return ReadBool(value).has_value();
    case SettingKind::kNumber: {
      const std::optional<int> n = ReadInt(value);
      return n && *n >= info.Min && *n <= info.Max;
    }
    case SettingKind::kPosition: {
      if (Lower(value) == "center") return true;
      const std::optional<int> n = ReadInt(value);
      return n && *n > -kPositionLimit && *n < kPositionLimit;
    }
    case SettingKind::kKeys:
    case SettingKind::kButtons:
      return !UnknownName(info, value);
    case SettingKind::kChoice:
      return Choice(info, value).has_value();
  }
  return false;
}

std::optional<std::string> SettingsFile::UnknownName(const SettingInfo& info,
                                                     std::string_view value) const {
  const NameCheck& known = info.Kind == SettingKind::kKeys ? keyKnown_ : buttonKnown_;
  for (const std::string& name : SplitNames(value))
    if (!known || !known(name)) return name;
  return std::nullopt;
}

void SettingsFile::Load(const std::filesystem::path& path, std::ostream& errors) {
  path_ = path;
  lines_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  const std::string where = path.empty() ? "settings" : Utf8Path(path);
  if (const auto status = std::filesystem::status(path, ec);
      !std::filesystem::is_regular_file(status)) {
    // Not the player's settings in any form: renamed or replaced, a device or a folder of theirs
    // would be lost, and a pipe read would hang.
    errors << where << ": " << NotAFile(status.type())
           << ", neither read nor written; the settings are the defaults for this run\n";
    leftAlone_ = true;
    return;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxSettingsFileBytes) {
    errors << where << ": larger than 64 KiB, not read; the settings are the defaults\n";
    unreadable_ = true;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    errors << where << ": cannot be read; the settings are the defaults\n";
    return;
  }
  // Notepad and other Windows editors may start a UTF-8 file with a byte order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  if (LooksBinary(text)) {
    errors << where << ": not a text file, not read; the settings are the defaults\n";
    unreadable_ = true;
    return;
  }
  ReadText(text, errors);
}

void SettingsFile::ReadText(std::string_view text, std::ostream& errors) {
  const std::string where = Utf8Path(path_);
  int number = 0;
  std::vector<bool> placed(table_.size(), false);  // a line of the file sets it
  std::vector<bool> good(table_.size(), false);    // a line the reader took sets it
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = Trim(raw);
    const std::string at = where + ":" + std::to_string(number) + ": ";
    if (line.empty() || line.front() == '#' || line.front() == ';') {
      lines_.push_back({std::string(raw), -1});
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      errors << at << "not a \"name = value\" line, left as it is: " << Quoted(line) << '\n';
      lines_.push_back({std::string(raw), -1});
      continue;
    }
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    const int row = Find(Lower(name));
    if (row < 0) {
      errors << at << "unknown setting \"" << Quoted(name) << "\", left as it is\n";
      lines_.push_back({std::string(raw), -1});
      continue;
    }
    const SettingInfo& info = table_[static_cast<std::size_t>(row)];
    if (!Valid(info, value)) {
      errors << at;
      if (const std::optional<std::string> unknown = UnknownName(info, value);
          unknown && (info.Kind == SettingKind::kKeys || info.Kind == SettingKind::kButtons))
        errors << (info.Kind == SettingKind::kKeys ? "unknown key name \""
                                                   : "unknown button name \"")
               << Quoted(*unknown) << "\" in " << info.Name;
      else
        errors << "bad value for " << info.Name << ": \"" << Quoted(value) << '"';
      errors << "; the default (" << info.Default << ") is used\n";
      // Kept as a comment, so a rewrite loses nothing the player wrote; the setting's own line
      // follows the first such comment only, and only where no good line sets it, so that bad
      // lines do not come back doubled.
      lines_.push_back({"# could not read: " + std::string(raw), -1});
      if (!placed[static_cast<std::size_t>(row)]) lines_.push_back({std::string(), row, true});
      placed[static_cast<std::size_t>(row)] = true;
      continue;
    }
    std::string kept(value);
    if (info.Kind == SettingKind::kBool) kept = *ReadBool(value) ? "on" : "off";
    if (info.Kind == SettingKind::kPosition && Lower(value) == "center") kept = "center";
    if (info.Kind == SettingKind::kChoice) kept = *Choice(info, value);
    values_[static_cast<std::size_t>(row)] = kept;
    lines_.push_back({std::string(raw), row});
    placed[static_cast<std::size_t>(row)] = true;
    good[static_cast<std::size_t>(row)] = true;
  }
  std::erase_if(lines_, [&](const Line& line) {
    return line.StandIn && good[static_cast<std::size_t>(line.Setting)];
  });
}

const std::string& SettingsFile::Get(std::string_view name) const {
  const int row = Find(name);
  if (row < 0) {
    static const std::string none;
    return none;
  }
  if (const auto it = overrides_.find(row); it != overrides_.end()) return it->second;
  return values_[static_cast<std::size_t>(row)];
}

bool SettingsFile::GetBool(std::string_view name) const {
  return ReadBool(Get(name)).value_or(false);
}

int SettingsFile::GetNumber(std::string_view name) const {
  return ReadInt(Get(name)).value_or(0);
}

std::optional<int> SettingsFile::GetPosition(std::string_view name) const {
  return ReadInt(Get(name));
}

std::vector<std::string> SettingsFile::GetList(std::string_view name) const {
  return SplitNames(Get(name));
}

bool SettingsFile::Set(std::string_view name, std::string_view value) {
  const int row = Find(name);
  if (row < 0) return false;
  const SettingInfo& info = table_[static_cast<std::size_t>(row)];
  if (!Valid(info, value)) return false;
  if (info.Kind == SettingKind::kChoice) value = *Choice(info, value);
  overrides_.erase(row);
  std::string& kept = values_[static_cast<std::size_t>(row)];
  if (kept != value) {
    kept = value;
    changed_ = true;
  }
  return true;
}

bool SettingsFile::Override(std::string_view name, std::string_view value) {
  const int row = Find(name);
  if (row < 0) return false;
  const SettingInfo& info = table_[static_cast<std::size_t>(row)];
  if (!Valid(info, value)) return false;
  overrides_[row] = std::string(info.Kind == SettingKind::kChoice ? *Choice(info, value) : value);
  return true;
}

std::string SettingsFile::Render() const {
  std::string text;
  std::vector<bool> written(table_.size(), false);
  const auto setting = [&](int row) {
    const SettingInfo& info = table_[static_cast<std::size_t>(row)];
    written[static_cast<std::size_t>(row)] = true;
    const std::string& value = values_[static_cast<std::size_t>(row)];
    return std::string(info.Name) + (value.empty() ? " =\n" : " = " + value + "\n");
  };
  if (lines_.empty())
    text += "# Vondrelix settings: one \"name = value\" a line; # starts a comment.\n";
  for (const Line& line : lines_)
    text += line.Setting >= 0 ? setting(line.Setting) : line.Text + "\n";
  for (std::size_t row = 0; row < table_.size(); ++row) {
    if (written[row]) continue;
    text += "\n# " + std::string(table_[row].Comment) + "\n";
    text += setting(static_cast<int>(row));
  }
  return text;
}

bool SettingsFile::Save(std::ostream& errors) {
  if (!changed_) return true;
  // Load said so: nothing is written this run.
  if (leftAlone_) return false;
  const std::string where = Utf8Path(path_);
  const auto fail = [&](const std::string& why) {
    if (!writeFailed_) errors << where << ": " << why << "; the settings hold for this run only\n";
    writeFailed_ = true;
    return false;
  };
  if (path_.empty()) {
    if (!writeFailed_) errors << "vondrelix: " << NoSettingsFolder() << '\n';
    writeFailed_ = true;
    return false;
  }
  std::error_code ec;
  // A settings file that is a link (to a folder of the player's own files) stays one: the file it
  // points to is the one replaced.
  std::filesystem::path target = path_;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path_, ec))) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path_, ec);
    if (ec) return fail("a link that cannot be followed (" + ec.message() + ")");
    target = resolved;
  }
  const auto status = std::filesystem::status(target, ec);
  const bool exists = std::filesystem::exists(status);
  // Something other than a file put there since it was read is left alone too.
  if (exists && !std::filesystem::is_regular_file(status)) {
    leftAlone_ = true;
    return fail(NotAFile(status.type()) + ", not written");
  }
  const std::filesystem::path folder = target.parent_path();
#ifndef _WIN32
  // A folder the player made read-only is left alone too, whoever runs the game (root may write
  // anywhere): the owner's write bit of the folder, or of the nearest one there to make it in.
  // (Windows marks customised folders read-only, and means nothing by it for their files.)
  std::filesystem::path existing = folder.empty() ? std::filesystem::path(".") : folder;
  while (!std::filesystem::exists(existing, ec) && existing.has_relative_path())
    existing = existing.parent_path();
  if (const auto folderStatus = std::filesystem::status(existing, ec);
      std::filesystem::is_directory(folderStatus) &&
      (folderStatus.permissions() & std::filesystem::perms::owner_write) ==
          std::filesystem::perms::none)
    return fail("its folder " + Utf8Path(existing) + " is read-only, not written");
#endif
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail("cannot make its folder (" + ec.message() + ")");
  // A file the player made read-only stays as it is.
  if (exists &&
      (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
    return fail("read-only, not written");
  const std::string text = Render();
  // What the reader would refuse is never written: the file it has stays.
  if (text.size() > kMaxSettingsFileBytes)
    return fail("the rewrite would be " + std::to_string(text.size()) +
                " bytes, larger than 64 KiB; the file is kept as it is");
  if (LooksBinary(text)) return fail("the rewrite would not be text; the file is kept as it is");
  ClearStaleTemps(target);
  std::filesystem::path temp = target;
  temp += ".tmp-" + UniqueTempSuffix();
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return fail("cannot be written");
    }
  }
  // The new file has the old one's permissions (a file kept private stays private).
  if (exists) std::filesystem::permissions(temp, status.permissions(), ec);
  // A file that was not settings at all is kept beside the new one rather than lost, and so is
  // any copy kept so before: .old, then .old-2 and on.
  if (unreadable_ && exists) {
    std::filesystem::path aside;
    for (int n = 1; n <= kAsideNames && aside.empty(); ++n) {
      std::filesystem::path old = target;
      old += n == 1 ? std::string(".old") : ".old-" + std::to_string(n);
      if (std::filesystem::exists(std::filesystem::symlink_status(old, ec))) continue;
      if (MoveAside(target, old))
        aside = old;
      else if (!std::filesystem::exists(std::filesystem::symlink_status(old, ec)))
        break;
    }
    if (aside.empty()) {
      std::filesystem::remove(temp, ec);
      return fail("cannot be kept aside (as .old, or .old-2 to .old-" +
                  std::to_string(kAsideNames) + "), so it is not replaced");
    }
    errors << where << ": the file that could not be read is kept as " << Utf8Path(aside) << '\n';
  }
  if (!MoveOver(temp, target)) {
    std::filesystem::remove(temp, ec);
    return fail("cannot be replaced");
  }
  unreadable_ = false;
  changed_ = false;
  // The file now holds what was written: its lines are the ones a later rewrite keeps.
  lines_.clear();
  NullBuffer discard;
  std::ostream none(&discard);
  ReadText(text, none);
  return true;
}

}  // namespace vx
