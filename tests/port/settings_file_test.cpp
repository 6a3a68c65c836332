// The settings file against the game's own table: every setting survives a write and a read,
// every kind of broken file gives defaults for what is broken and keeps the rest, and a write
// never leaves half a file.
#include "port/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "port/settings.h"
#include "tests/port/fake_key_names.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

SettingsFile MakeSettings() {
  static const FakeKeyNames names;
  return SettingsFile(
      GameSettingsTable(), [](std::string_view n) { return KeyNameKnown(names, n); },
      [](std::string_view n) { return names.Button(n).has_value(); });
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A value other than the default, of the setting's kind.
std::string OtherValue(const SettingInfo& info) {
  switch (info.Kind) {
    case SettingKind::kBool:
      return info.Default == "on" ? "off" : "on";
    case SettingKind::kNumber:
      return std::to_string(info.Default == std::to_string(info.Max) ? info.Min : info.Max);
    case SettingKind::kPosition:
      return "-123";
    case SettingKind::kKeys:
      return "F5, Alt+X, Keypad 7";
    case SettingKind::kButtons:
      return "x, leftshoulder";
    case SettingKind::kChoice:
      return std::string(info.Choices.back());
  }
  return {};
}

TEST(SettingsFile, EverySettingSurvivesAWriteAndARead) {
  ScratchDir dir;
  const auto path = dir.path() / "sub" / "settings.ini";
  SettingsFile written = MakeSettings();
  written.Load(path, std::cerr);
  for (const SettingInfo& info : GameSettingsTable()) {
    const std::string value = OtherValue(info);
    ASSERT_NE(value, info.Default) << info.Name;
    ASSERT_TRUE(written.Set(info.Name, value)) << info.Name;
  }
  std::ostringstream errors;
  ASSERT_TRUE(written.Save(errors)) << errors.str();
  SettingsFile read = MakeSettings();
  read.Load(path, errors);
  EXPECT_EQ(errors.str(), "");
  for (const SettingInfo& info : GameSettingsTable())
    EXPECT_EQ(read.Get(info.Name), OtherValue(info)) << info.Name;
}

TEST(SettingsFile, NoFileGivesTheDefaultsAndIsNotWrittenUntilAChange) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  for (const SettingInfo& info : GameSettingsTable())
    EXPECT_EQ(settings.Get(info.Name), info.Default) << info.Name;
  EXPECT_TRUE(settings.Save(errors));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(errors.str(), "");
}

struct BrokenCase {
  const char* What;
  std::string Text;
  const char* Setting;  // the setting the bad line touched: at its default
  const char* Error;    // part of the one error line
  int Line;             // the line it names; 0 for the whole file
  bool RestApplies;     // the good line (music_volume = 3) still counts
};

class BrokenFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFile, DefaultsForWhatIsBrokenTheRestAppliesAndTheFileStays) {
  const BrokenCase& c = GetParam();
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  WriteAll(path, c.Text);
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  EXPECT_EQ(LineCount(errors.str()), 1) << errors.str();
  std::string where = path.string() + ":";
  if (c.Line > 0) where.append(std::to_string(c.Line)).append(":");
  EXPECT_EQ(errors.str().rfind(where, 0), 0u) << errors.str();
  EXPECT_NE(errors.str().find(c.Error), std::string::npos) << errors.str();
  if (*c.Setting != '\0') {
    const auto table = GameSettingsTable();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [&](const SettingInfo& i) { return i.Name == c.Setting; });
    ASSERT_NE(row, table.end());
    EXPECT_EQ(settings.Get(c.Setting), row->Default);
  }
  EXPECT_EQ(settings.Get("music_volume"), c.RestApplies ? "3" : "10");
  EXPECT_TRUE(settings.Save(errors));
  EXPECT_EQ(ReadAll(path), c.Text) << "the file was rewritten without a change";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFile,
    ::testing::Values(
        BrokenCase{"unknown_name", "music_volume = 3\nloudness = 11\n", "", "unknown setting", 2,
                   true},
        BrokenCase{"bad_number", "# mine\nmusic_volume = 3\neffects_volume = loud\n",
                   "effects_volume", "bad value for effects_volume", 3, true},
        BrokenCase{"number_out_of_range", "effects_volume = 11\nmusic_volume = 3\n",
                   "effects_volume", "bad value", 1, true},
        BrokenCase{"bad_switch", "fullscreen = maybe\r\nmusic_volume = 3\r\n", "fullscreen",
                   "bad value for fullscreen", 1, true},
        BrokenCase{"unknown_language", "music_volume = 3\nlanguage = klingon\n", "language",
                   "bad value for language: \"klingon\"; the default (system) is used", 2, true},
        BrokenCase{"unknown_key_name", "bomb = Space, Hyperdrive\nmusic_volume = 3\n", "bomb",
                   "unknown key name \"Hyperdrive\" in bomb", 1, true},
        BrokenCase{"unknown_button_name", "music_volume = 3\npad_pause = turbo\n", "pad_pause",
                   "unknown button name \"turbo\" in pad_pause", 2, true},
        BrokenCase{"unknown_key_after_known_ones", "music_volume = 3\nleft = Left, A, Spacee, B\n",
                   "left", "unknown key name \"Spacee\" in left", 2, true},
        BrokenCase{"byte_order_mark_then_junk", "\xEF\xBB\xBFmusic_volume = 3\r\njunk\r\n", "",
                   "not a \"name = value\" line", 2, true},
        BrokenCase{"junk_line", "music_volume = 3\nthe quick brown fox\n", "",
                   "not a \"name = value\" line", 2, true},
        BrokenCase{"truncated", "music_volume = 3\nwindow_wid", "", "not a \"name = value\"", 2,
                   true},
        BrokenCase{"binary",
                   std::string("music_volume = 3\n\x7f"
                               "ELF\0\x01\x02",
                               23),
                   "", "not a text file", 0, false}),
    [](const auto& info) { return std::string(info.param.What); });

TEST(SettingsFile, AHugeFileIsNotReadAndStays) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  WriteAll(path, "music_volume = 3\n");
  std::filesystem::resize_file(path, 100u << 20);  // 100 MiB, mostly a hole
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  EXPECT_EQ(LineCount(errors.str()), 1);
  EXPECT_NE(errors.str().find("larger than 64 KiB"), std::string::npos) << errors.str();
  EXPECT_EQ(settings.Get("music_volume"), "10");
  EXPECT_TRUE(settings.Save(errors));
  EXPECT_EQ(std::filesystem::file_size(path), 100u << 20);
}

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// A comment padded to `bytes` in all, then one good line.
std::string FileOfBytes(std::size_t bytes) {
  const std::string good = "music_volume = 3\n";
  std::string text =
      Repeated("# " + std::string(97, 'x') + "\n", static_cast<int>((bytes - 200) / 100));
  text += "# " + std::string(bytes - text.size() - good.size() - 3, 'y') + "\n";
  return text + good;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

struct RewriteCase {
  const char* What;
  std::string Text;
  bool Written;  // the rewrite fits; else the file stays as it is
};

void PrintTo(const RewriteCase& c, std::ostream* os) {
  *os << c.What;
}

class Rewrite : public ::testing::TestWithParam<RewriteCase> {};

// A file the game read is never rewritten into one it would refuse (over 64 KiB): bad lines come
// back once, as comments, with one line of their setting; a rewrite too large keeps the old file.
TEST_P(Rewrite, NeverGivesAFileTheReaderRefuses) {
  const RewriteCase& c = GetParam();
  ASSERT_LE(c.Text.size(), kMaxSettingsFileBytes);
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  WriteAll(path, c.Text);
  SettingsFile settings = MakeSettings();
  std::ostringstream ignored;
  settings.Load(path, ignored);
  ASSERT_TRUE(settings.Set("muted", "on"));
  std::ostringstream errors;
  EXPECT_EQ(settings.Save(errors), c.Written) << errors.str();
  ASSERT_TRUE(settings.Set("muted", "off"));
  EXPECT_EQ(settings.Save(errors), c.Written) << errors.str();
  EXPECT_FALSE(settings.GetBool("muted"));
  const std::string after = ReadAll(path);
  SettingsFile again = MakeSettings();
  std::ostringstream reread;
  again.Load(path, reread);
  EXPECT_EQ(reread.str().find("64 KiB"), std::string::npos) << after.size() << " bytes";
  if (c.Written) {
    EXPECT_EQ(errors.str(), "");
    // One line of the setting for each good line the file had, or one for all the bad ones.
    const int good = Count(c.Text, "effects_volume = ") - Count(c.Text, "effects_volume = loud");
    EXPECT_EQ(Count("\n" + after, "\neffects_volume = "), std::max(1, good))
        << "bad lines came back doubled";
    EXPECT_EQ(Count(after, "# could not read: "), Count(c.Text, "effects_volume = loud"));
  } else {
    EXPECT_TRUE(after == c.Text) << "rewritten at " << after.size() << " bytes";
    EXPECT_EQ(LineCount(errors.str()), 1) << errors.str();
    EXPECT_EQ(errors.str().rfind(path.string() + ": the rewrite would be ", 0), 0u) << errors.str();
    EXPECT_NE(errors.str().find("larger than 64 KiB; the file is kept as it is"), std::string::npos)
        << errors.str();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rewrite,
    ::testing::Values(
        // Every setting the file lacks is added to it: 65,020 bytes grew past the limit.
        RewriteCase{"a_file_near_the_limit", FileOfBytes(65020), false},
        RewriteCase{"a_file_with_room", FileOfBytes(40000), true},
        // 2,000 bad lines (44 KB) came back as a comment and a default each, 109,771 bytes.
        RewriteCase{"two_thousand_bad_lines", Repeated("effects_volume = loud\n", 2000), false},
        RewriteCase{"two_hundred_bad_lines", Repeated("effects_volume = loud\n", 200), true},
        RewriteCase{"bad_lines_between_good_ones",
                    "music_volume = 3\n" + Repeated("effects_volume = loud\n", 3) +
                        "effects_volume = 4\n" + Repeated("effects_volume = loud\n", 2),
                    true}),
    [](const auto& info) { return std::string(info.param.What); });

// A value the table's checks let through but the reader would not read back is not written.
TEST(SettingsFile, ARewriteThatIsNotTextIsNotWritten) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  WriteAll(path, "music_volume = 3\n");
  SettingsFile settings(
      GameSettingsTable(), [](std::string_view) { return true; },
      [](std::string_view) { return true; });
  std::ostringstream errors;
  settings.Load(path, errors);
  ASSERT_TRUE(settings.Set("bomb", std::string("Space\0", 6)));
  EXPECT_FALSE(settings.Save(errors));
  EXPECT_NE(errors.str().find("not be text; the file is kept as it is"), std::string::npos)
      << errors.str();
  EXPECT_EQ(ReadAll(path), "music_volume = 3\n");
}

TEST(SettingsFile, ARewriteKeepsWhatItDoesNotUnderstand) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  WriteAll(path,
           "# my own notes\n"
           "loudness = 11\n"
           "music_volume = 3\n"
           "effects_volume = loud\n"
           "hello\n");
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  ASSERT_TRUE(settings.Set("music_volume", "5"));
  ASSERT_TRUE(settings.Save(errors));
  const std::string text = ReadAll(path);
  EXPECT_EQ(text.rfind("# my own notes\nloudness = 11\nmusic_volume = 5\n"
                       "# could not read: effects_volume = loud\neffects_volume = 10\nhello\n",
                       0),
            0u)
      << text;
  // Settings the file did not hold are added after it.
  EXPECT_NE(text.find("\nfullscreen = on\n"), std::string::npos);
}

TEST(SettingsFile, ABinaryFileIsKeptAsideWhenASettingChanges) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  const std::string binary("\0\1\2\3", 4);
  WriteAll(path, binary);
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  ASSERT_TRUE(settings.Set("muted", "on"));
  ASSERT_TRUE(settings.Save(errors));
  EXPECT_EQ(ReadAll(path.string() + ".old"), binary);
  SettingsFile again = MakeSettings();
  std::ostringstream none;
  again.Load(path, none);
  EXPECT_EQ(none.str(), "");
  EXPECT_TRUE(again.GetBool("muted"));
}

// A copy kept aside before is the player's too: the next one goes beside it, never over it.
TEST(SettingsFile, ACopyKeptAsideBeforeIsNotWrittenOver) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  WriteAll(path.string() + ".old", "# my older copy\n");
  for (const std::string second : {"\1second", "\1third"}) {
    WriteAll(path, second);
    SettingsFile settings = MakeSettings();
    std::ostringstream errors;
    settings.Load(path, errors);
    ASSERT_TRUE(settings.Set("muted", "on"));
    ASSERT_TRUE(settings.Save(errors)) << errors.str();
    const std::string aside = path.string() + (second == "\1second" ? ".old-2" : ".old-3");
    EXPECT_EQ(ReadAll(aside), second);
    EXPECT_NE(errors.str().find("kept as " + aside + "\n"), std::string::npos) << errors.str();
  }
  EXPECT_EQ(ReadAll(path.string() + ".old"), "# my older copy\n");
  // Every name taken: the file is not replaced, and says so once.
  for (int n = 4; n <= 99; ++n) WriteAll(path.string() + ".old-" + std::to_string(n), "");
  WriteAll(path, "\1last");
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  ASSERT_TRUE(settings.Set("muted", "on"));
  EXPECT_FALSE(settings.Save(errors));
  ASSERT_TRUE(settings.Set("muted", "off"));
  EXPECT_FALSE(settings.Save(errors));
  EXPECT_EQ(ReadAll(path), "\1last");
  EXPECT_EQ(LineCount(errors.str()), 2) << errors.str();  // the load's, and this one
  EXPECT_NE(errors.str().find("cannot be kept aside"), std::string::npos) << errors.str();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 100);
}

// Nothing to keep aside once the player has taken the file away: the new one is written.
TEST(SettingsFile, ABinaryFileTakenAwayBeforeTheSaveLeavesNothingToKeep) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  WriteAll(path, std::string("\0\1", 2));
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  std::filesystem::remove(path);
  ASSERT_TRUE(settings.Set("muted", "on"));
  EXPECT_TRUE(settings.Save(errors)) << errors.str();
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"settings.ini"});
  EXPECT_NE(ReadAll(path).find("\nmuted = on\n"), std::string::npos);
}

// A file the game may not write is left as it is, whatever the player changes: one line says so
// for the run, and the settings hold for it.
struct LeftAloneCase {
  const char* What;
  // Makes the place in dir; returns the file's path and the folder whose names must not change.
  std::pair<fs::path, fs::path> (*Make)(const fs::path& dir);
  std::string (*Said)(const fs::path& path);  // a piece of the one line
};

class LeftAlone : public ::testing::TestWithParam<LeftAloneCase> {};

TEST_P(LeftAlone, GivesOneLineAndTheSettingsHold) {
  const LeftAloneCase& c = GetParam();
  ScratchDir dir;
  const auto [path, watched] = c.Make(dir.path());
  const std::vector<std::string> namesBefore = Names(watched);
  const std::string before = ReadAll(path);
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  ASSERT_TRUE(settings.Set("music_volume", "7"));
  EXPECT_FALSE(settings.Save(errors));
  ASSERT_TRUE(settings.Set("music_volume", "8"));
  EXPECT_FALSE(settings.Save(errors));
  EXPECT_EQ(LineCount(errors.str()), 1) << errors.str();
  EXPECT_NE(errors.str().find(c.Said(path)), std::string::npos) << errors.str();
  EXPECT_EQ(Names(watched), namesBefore);
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(settings.Get("music_volume"), "8");
}

std::pair<fs::path, fs::path> ReadOnlyFolder(const fs::path& dir, bool fileInside) {
  const auto locked = dir / "config";
  fs::create_directory(locked);
  const auto path = fileInside ? locked / "settings.ini" : locked / "vondrelix" / "settings.ini";
  if (fileInside) WriteAll(path, "music_volume = 3\n");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  return {path, locked};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftAlone,
    ::testing::Values(
        // A file where the folder should be: no one, root included, can make the folder.
        LeftAloneCase{"unwritable_folder",
                      [](const fs::path& dir) {
                        WriteAll(dir / "config", "");
                        return std::pair(dir / "config" / "vondrelix" / "settings.ini", dir);
                      },
                      [](const fs::path& path) { return path.string(); }},
        LeftAloneCase{"read_only_file",
                      [](const fs::path& dir) {
                        WriteAll(dir / "settings.ini", "music_volume = 3\n");
                        fs::permissions(dir / "settings.ini", fs::perms::owner_read);
                        return std::pair(dir / "settings.ini", dir);
                      },
                      [](const fs::path&) { return std::string("read-only"); }},
        LeftAloneCase{"file_in_a_read_only_folder",
                      [](const fs::path& dir) { return ReadOnlyFolder(dir, true); },
                      [](const fs::path& path) {
                        return "its folder " + path.parent_path().string() +
                               " is read-only, not written";
                      }},
        LeftAloneCase{"folder_to_make_in_a_read_only_one",
                      [](const fs::path& dir) { return ReadOnlyFolder(dir, false); },
                      [](const fs::path& path) {
                        return "its folder " + path.parent_path().parent_path().string() +
                               " is read-only, not written";
                      }}),
    [](const auto& info) { return std::string(info.param.What); });

TEST(SettingsFile, AByteOrderMarkIsNotPartOfTheFirstName) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  WriteAll(path,
           "\xEF\xBB\xBF"
           "fullscreen = off\r\nmuted = on\r\n");
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  EXPECT_EQ(errors.str(), "");
  EXPECT_FALSE(settings.GetBool("fullscreen"));
  EXPECT_TRUE(settings.GetBool("muted"));
}

// A settings file linked from a folder of the player's own files (kept under version control,
// say) stays a link, and the file it points to gets the change with its permissions kept.
TEST(SettingsFile, ALinkStaysALinkAndThePrivateFileStaysPrivate) {
  ScratchDir dir;
  const auto mine = dir.path() / "dotfiles" / "vondrelix.ini";
  std::filesystem::create_directories(mine.parent_path());
  WriteAll(mine, "# kept in my dotfiles\nmusic_volume = 3\n");
  std::filesystem::permissions(
      mine, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const auto path = dir.path() / "config" / "settings.ini";
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::create_symlink(mine, path);
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  ASSERT_TRUE(settings.Set("music_volume", "6"));
  ASSERT_TRUE(settings.Save(errors)) << errors.str();
  EXPECT_EQ(errors.str(), "");
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadAll(mine).rfind("# kept in my dotfiles\nmusic_volume = 6\n", 0), 0u)
      << ReadAll(mine);
  EXPECT_EQ(std::filesystem::status(mine).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Nothing else is left in either folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mine.parent_path()), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
  // A plain private file too.
  const auto plain = dir.path() / "plain.ini";
  WriteAll(plain, "music_volume = 3\n");
  std::filesystem::permissions(
      plain, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  SettingsFile other = MakeSettings();
  other.Load(plain, errors);
  ASSERT_TRUE(other.Set("music_volume", "6"));
  ASSERT_TRUE(other.Save(errors)) << errors.str();
  EXPECT_EQ(std::filesystem::status(plain).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Everything in a folder, each entry's name and type, links with what they point to.
std::string Listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string name = std::filesystem::relative(entry.path(), folder).string();
    name.append(" ").append(std::to_string(static_cast<int>(entry.symlink_status().type())));
    if (entry.is_symlink())
      name.append(" -> ").append(std::filesystem::read_symlink(entry.path()).string());
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += name + "\n";
  return listing;
}

struct NotAFileCase {
  const char* What;
  bool Linked;     // settings.ini a link to it, else the thing itself
  bool Folder;     // a folder (holding a file of the player's), else a pipe
  bool AfterLoad;  // put there after the file was read (none was there)
};

void PrintTo(const NotAFileCase& c, std::ostream* os) {
  *os << c.What;
}

class NotAFile : public ::testing::TestWithParam<NotAFileCase> {};

// A folder, a pipe (or a device) where the settings file should be is the player's, not the
// game's: it is never renamed, replaced or written through, and the game plays on the defaults.
TEST_P(NotAFile, IsNeverRenamedReplacedOrWrittenThrough) {
  const NotAFileCase& c = GetParam();
  ScratchDir dir;
  const auto thing = dir.path() / (c.Linked ? "elsewhere" : "settings.ini");
  const auto path = dir.path() / "settings.ini";
  const auto make = [&] {
    if (c.Folder) {
      std::filesystem::create_directory(thing);
      WriteAll(thing / "mine.txt", "the player's own\n");
    } else {
      ASSERT_EQ(mkfifo(thing.c_str(), 0600), 0);
    }
    if (c.Linked) std::filesystem::create_symlink(thing, path);
  };
  if (!c.AfterLoad) make();
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  if (c.AfterLoad) make();
  const std::string before = Listing(dir.path());
  EXPECT_EQ(settings.Get("music_volume"), "10");
  ASSERT_TRUE(settings.Set("music_volume", "3"));
  EXPECT_FALSE(settings.Save(errors));
  ASSERT_TRUE(settings.Set("music_volume", "4"));
  EXPECT_FALSE(settings.Save(errors));
  EXPECT_EQ(LineCount(errors.str()), 1) << errors.str();
  EXPECT_EQ(errors.str().rfind(path.string() + ": ", 0), 0u) << errors.str();
  EXPECT_NE(errors.str().find(c.Folder ? "a folder, not a file" : "a pipe, not a file"),
            std::string::npos)
      << errors.str();
  EXPECT_EQ(Listing(dir.path()), before);
  if (c.Folder) {
    EXPECT_EQ(ReadAll(thing / "mine.txt"), "the player's own\n");
  }
  EXPECT_EQ(settings.Get("music_volume"), "4");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotAFile,
    ::testing::Values(NotAFileCase{"link_to_a_pipe", true, false, false},
                      NotAFileCase{"link_to_a_folder", true, true, false},
                      NotAFileCase{"a_pipe", false, false, false},
                      NotAFileCase{"a_folder", false, true, false},
                      NotAFileCase{"link_to_a_pipe_made_after_the_read", true, false, true},
                      NotAFileCase{"a_folder_made_after_the_read", false, true, true}),
    [](const auto& info) { return std::string(info.param.What); });

// One variable of the environment, set or taken out for a test's time.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    had_ = std::getenv(name) != nullptr;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~Environment() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// No home to keep the settings in: the one line says what is missing, naming the variables.
TEST(SettingsFile, NoHomeSaysWhatIsMissing) {
  struct Case {
    const char* Config;
    const char* Line;
  } cases[] = {
      {nullptr,
       "vondrelix: no home folder: settings are not kept (neither HOME nor XDG_CONFIG_HOME is "
       "set)\n"},
      {"relative/config",
       "vondrelix: no home folder: settings are not kept (HOME is not set, and XDG_CONFIG_HOME is "
       "not a full path)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Config == nullptr ? "none" : c.Config);
    Environment home("HOME", nullptr), config("XDG_CONFIG_HOME", c.Config);
    ASSERT_EQ(GameSettingsPath(), std::filesystem::path());
    SettingsFile settings = MakeSettings();
    std::ostringstream errors;
    settings.Load(GameSettingsPath(), errors);
    ASSERT_TRUE(settings.Set("muted", "on"));
    EXPECT_FALSE(settings.Save(errors));
    ASSERT_TRUE(settings.Set("muted", "off"));
    EXPECT_FALSE(settings.Save(errors));
    EXPECT_EQ(errors.str(), c.Line);
    EXPECT_FALSE(settings.GetBool("muted"));
  }
}

// language = takes system, en or a shipped language by name, in any case; anything else is
// refused with the line's warning and the default kept, and the typed value follows the file.
TEST(SettingsFile, TheLanguageIsAChoiceByName) {
  const struct {
    const char* Written;
    const char* Read;  // empty: refused
  } cases[] = {
      {"system", "system"}, {"en", "en"},         {"cs", "cs"},  {"de", "de"},
      {"CS", "cs"},         {"System", "system"}, {"de_AT", ""}, {"de-AT", ""},
      {"fr", ""},           {"junk", ""},         {"", ""},      {"cs, de", ""},
      {"english", ""},
  };
  static const FakeKeyNames names;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Written);
    ScratchDir dir;
    const auto path = dir.path() / "settings.ini";
    const std::string text = std::string("music_volume = 3\nlanguage = ") + c.Written + "\n";
    WriteAll(path, text);
    Settings settings(names);
    std::ostringstream errors;
    settings.Load(path, errors);
    const bool refused = *c.Read == '\0';
    EXPECT_EQ(settings->Language, refused ? "system" : c.Read);
    EXPECT_EQ(LanguageSetting(path), settings->Language);
    EXPECT_EQ(settings->MusicVolume, 3);
    EXPECT_EQ(errors.str(), refused ? path.string() + ":2: bad value for language: \"" + c.Written +
                                          "\"; the default (system) is used\n"
                                    : "");
    // The player's choice is written as the table spells it; a choice outside it is refused.
    int told = 0;
    settings.OnChange = [&] { ++told; };
    settings.Set(&SettingValues::Language, std::string("Lolcat"));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(settings->Language, refused ? "system" : c.Read);
    settings.Set(&SettingValues::Language, std::string("DE"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(settings->Language, "de");
    ASSERT_TRUE(settings.Save(errors)) << errors.str();
    const std::string saved = ReadAll(path);
    EXPECT_NE(saved.find("\nlanguage = de\n"), std::string::npos) << saved;
    EXPECT_EQ(LanguageSetting(path), "de");
  }
  // A new file says what the setting takes.
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  Settings fresh(names);
  fresh.Load(path, std::cerr);
  fresh.Set(&SettingValues::Language, std::string("en"));
  ASSERT_TRUE(fresh.Save(std::cerr));
  EXPECT_NE(ReadAll(path).find("# The port's own texts' language (the game's stay as written): "
                               "system, en, cs, de.\nlanguage = en\n"),
            std::string::npos)
      << ReadAll(path);
  EXPECT_EQ(LanguageSetting(dir.path() / "none.ini"), "system");
}

TEST(SettingsFile, OptionsForThisRunAreNotWrittenBack) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  ASSERT_TRUE(settings.Override("fullscreen", "off"));
  ASSERT_TRUE(settings.Override("integer_scale", "on"));
  EXPECT_FALSE(settings.GetBool("fullscreen"));
  EXPECT_FALSE(settings.Changed());
  ASSERT_TRUE(settings.Set("music_volume", "4"));
  ASSERT_TRUE(settings.Save(errors));
  SettingsFile read = MakeSettings();
  read.Load(path, errors);
  EXPECT_TRUE(read.GetBool("fullscreen"));
  EXPECT_FALSE(read.GetBool("integer_scale"));
  EXPECT_EQ(read.Get("music_volume"), "4");
  // The player's own change of an overridden setting is kept.
  ASSERT_TRUE(settings.SetBool("fullscreen", true));
  ASSERT_TRUE(settings.SetBool("fullscreen", false));
  ASSERT_TRUE(settings.Save(errors));
  SettingsFile again = MakeSettings();
  again.Load(path, errors);
  EXPECT_FALSE(again.GetBool("fullscreen"));
  EXPECT_EQ(errors.str(), "");
}

// The temporary file a child process makes as a save does, named by the real suffix; the child
// is then killed (SIGKILL, as a game killed while saving), or waits until `release` is written.
struct Writer {
  pid_t Pid = -1;
  int Release = -1;
};

Writer StartWriter(const std::filesystem::path& path, bool killed) {
  int named[2], release[2];
  if (pipe(named) != 0 || pipe(release) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    std::filesystem::path temp = path;
    temp += ".tmp-" + UniqueTempSuffix();
    WriteAll(temp, "music_volume = 1\nwindow_wid");
    const char done = 1;
    if (write(named[1], &done, 1) != 1) _exit(1);
    if (killed) kill(getpid(), SIGKILL);
    char go = 0;
    _exit(read(release[0], &go, 1) == 1 ? 0 : 1);
  }
  close(named[1]);
  close(release[0]);
  char done = 0;
  const bool made = read(named[0], &done, 1) == 1;
  close(named[0]);
  if (killed) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  return {made ? pid : -1, release[1]};
}

std::filesystem::path TempOf(const std::filesystem::path& folder, pid_t pid) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp-" + std::to_string(pid) + "-") !=
        std::string::npos)
      return entry.path();
  return {};
}

// A save clears what killed saves left, and only that: another game's write under way, a file
// of the player's that looks like one, and another file's temporary files stay.
TEST(SettingsFile, ASaveClearsTheTemporaryFilesOfKilledSaves) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  WriteAll(path, "music_volume = 3\n");
  const Writer killed = StartWriter(path, true);
  const Writer running = StartWriter(path, false);
  ASSERT_GT(killed.Pid, 0);
  ASSERT_GT(running.Pid, 0);
  const std::filesystem::path killedTemp = TempOf(dir.path(), killed.Pid);
  const std::filesystem::path runningTemp = TempOf(dir.path(), running.Pid);
  ASSERT_FALSE(killedTemp.empty());
  ASSERT_FALSE(runningTemp.empty());
  // A killed writer's file of the player's own name, and one of another settings file.
  const auto other = dir.path() / ("other.ini" + killedTemp.filename().string().substr(12));
  const auto notes = dir.path() / "settings.ini.tmp-notes";
  WriteAll(other, "x");
  WriteAll(notes, "x");
  // Left a minute ago (a save takes milliseconds), as all of them were.
  const auto minuteAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
  for (const auto& file : {killedTemp, runningTemp, other, notes})
    std::filesystem::last_write_time(file, minuteAgo);
  SettingsFile settings = MakeSettings();
  std::ostringstream errors;
  settings.Load(path, errors);
  ASSERT_TRUE(settings.Set("music_volume", "5"));
  EXPECT_TRUE(settings.Save(errors)) << errors.str();
  std::vector<std::string> expected = {"other.ini" + killedTemp.filename().string().substr(12),
                                       "settings.ini", runningTemp.filename().string(),
                                       "settings.ini.tmp-notes"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.path()), expected);
  // Once the other game is gone too, the next save clears its file.
  const char go = 1;
  EXPECT_EQ(write(running.Release, &go, 1), 1);
  close(running.Release);
  int status = 0;
  waitpid(running.Pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(settings.Set("music_volume", "6"));
  EXPECT_TRUE(settings.Save(errors)) << errors.str();
  EXPECT_FALSE(std::filesystem::exists(runningTemp));
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(ReadAll(path).rfind("music_volume = 6\n", 0), 0u);
}

// Two games writing at the same moment: whoever renames last wins, and every reader in between
// sees one whole file.
TEST(SettingsFile, TwoProcessesWritingAtOnceLeaveOneWholeFile) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  constexpr int kWrites = 150;
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) {
      SettingsFile settings = MakeSettings();
      std::ostringstream errors;
      settings.Load(path, errors);
      bool ok = true;
      for (int i = 0; i < kWrites; ++i) {
        settings.SetNumber("music_volume", child * 10);
        settings.SetNumber("window_width", 1000 + i);
        settings.SetBool("muted", i % 2 == 0);
        ok = settings.Save(errors) && ok;
      }
      _exit(ok ? 0 : 1);
    }
  }
  int reads = 0, broken = 0;
  for (int alive = 2; alive > 0;) {
    for (pid_t& child : children) {
      int status = 0;
      if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        child = 0;
        --alive;
      }
    }
    if (!std::filesystem::exists(path)) continue;
    SettingsFile read = MakeSettings();
    std::ostringstream errors;
    read.Load(path, errors);
    ++reads;
    const std::string text = ReadAll(path);
    if (!errors.str().empty() || text.find("\npad_screenshot =") == std::string::npos) ++broken;
  }
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";
  SettingsFile last = MakeSettings();
  std::ostringstream errors;
  last.Load(path, errors);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(last.Get("window_width"), std::to_string(1000 + kWrites - 1));
  // No temporary file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace vx
