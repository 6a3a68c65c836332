// The settings file: `name = value` lines with comments, read against one table of settings
// (name, kind, default) and written back from it, as Chocolate Doom's m_config does. No SDL here:
// key and button names are checked by functions the caller hands in.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "port/places.h"

namespace vx {

enum class SettingKind {
  kBool,      // on or off
  kNumber,    // a whole number from Min to Max
  kPosition,  // a whole number, or "center"
  kKeys,      // key names, separated by commas (each checked by the key check)
  kButtons,   // gamepad button names, separated by commas
  kChoice,    // one of Choices, by name
};

struct SettingInfo {
  std::string_view Name;
  SettingKind Kind;
  std::string_view Default;
  std::string_view Comment;  // one line written above the setting in a new file
  int Min = 0;
  int Max = 0;
  std::span<const std::string_view> Choices = {};  // a choice's values, as written
};

// The largest file read; a larger one is not a settings file a player wrote.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = 64 * 1024;

// True when a name (a key's or a button's) is known.
using NameCheck = std::function<bool(std::string_view)>;

class SettingsFile {
 public:
  SettingsFile(std::span<const SettingInfo> table, NameCheck keyKnown, NameCheck buttonKnown);

  // Reads the file: every line that cannot be read keeps its setting's default and gives one
  // line on `errors` naming the file and the line; the rest applies. A missing file is no error.
  // A folder, a pipe or a device in its place gives one line and the defaults, and this run
  // writes nothing.
  void Load(const std::filesystem::path& path, std::ostream& errors);

  // The value in force: this run's override, else the file's, else the default.
  const std::string& Get(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  int GetNumber(std::string_view name) const;
  // A position: nothing for "center".
  std::optional<int> GetPosition(std::string_view name) const;
  // The names of a list, in order; empty for an empty value.
  std::vector<std::string> GetList(std::string_view name) const;

  // The player changed a setting: it is kept and written at the next Save, and any override of
  // it for this run ends. False when the value is not one the setting takes.
  bool Set(std::string_view name, std::string_view value);
  bool SetBool(std::string_view name, bool value) { return Set(name, value ? "on" : "off"); }
  bool SetNumber(std::string_view name, int value) { return Set(name, std::to_string(value)); }
  // A value for this run only (a command-line option): never written back.
  bool Override(std::string_view name, std::string_view value);

  // True when a Set changed something since the file was read or last written.
  bool Changed() const { return changed_; }
  // Writes the file when something changed: a temporary file in the same folder renamed over the
  // old one, keeping the lines it did not understand, and clearing the temporary files of
  // writes that were killed. A folder or file that cannot be written, a read-only one, or a
  // rewrite the reader would refuse (over 64 KiB) gives one line on `errors` (once a run) and
  // false, the file left as it was; the settings still hold for this run. A settings file that
  // is not a plain file (a folder, a pipe, a device) is never written: Load said so.
  bool Save(std::ostream& errors);

  const std::filesystem::path& Path() const { return path_; }
  // The text Save would write.
  std::string Render() const;

 private:
  struct Line {
    std::string Text;      // as read, for a line kept as it was
    int Setting = -1;      // the table's row, for a line that set it
    bool StandIn = false;  // the setting's line after a bad one
  };
  int Find(std::string_view name) const;
  bool Valid(const SettingInfo& info, std::string_view value) const;
  // The first name of a key or button list that is not known.
  std::optional<std::string> UnknownName(const SettingInfo& info, std::string_view value) const;
  void ReadText(std::string_view text, std::ostream& errors);

  std::span<const SettingInfo> table_;
  NameCheck keyKnown_, buttonKnown_;
  std::filesystem::path path_;
  std::vector<std::string> values_;  // per row of the table
  std::map<int, std::string> overrides_;
  std::vector<Line> lines_;
  bool changed_ = false;
  bool unreadable_ = false;  // binary or too large: kept aside before a rewrite
  bool leftAlone_ = false;   // not a plain file (a folder, a pipe, a device): never written
  bool writeFailed_ = false;
};

// Splits a list value at its commas, each name trimmed; empty names dropped.
std::vector<std::string> SplitNames(std::string_view value);

}  // namespace vx
