// The game's settings: one row each, with its type, name, default, comment and range, bound to a
// typed member of SettingValues; the key and button lines come from the action table. What the
// game remembers between runs is only how it is played (screen, sound, keys), never anything of
// the game itself. Names are looked up only to read and write the file.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "port/actions.h"
#include "port/key_names.h"
#include "port/settings_file.h"

namespace vx {

// A window's edge: a number, or none for "center".
using Position = std::optional<int>;

// X(type, Member, name, default, comment, min, max); a std::string row is a choice, its values
// listed after its comment in the file.
#define VX_SETTINGS(X)                                                                             \
  X(bool, FullScreen, "fullscreen", "on", "Start in full screen (on) or in a window (off).", 0, 0) \
  X(int, WindowWidth, "window_width", "640", "The window's size and place, as last left.", 160,    \
    16384)                                                                                         \
  X(int, WindowHeight, "window_height", "480", "The window's height.", 120, 16384)                 \
  X(Position, WindowX, "window_x", "center", "The window's left edge, or center.", 0, 0)           \
  X(Position, WindowY, "window_y", "center", "The window's top edge, or center.", 0, 0)            \
  X(bool, WindowMaximized, "window_maximized", "off", "The window was maximised.", 0, 0)           \
  X(bool, IntegerScale, "integer_scale", "off", "Scale the picture by whole multiples only.", 0,   \
    0)                                                                                             \
  X(bool, ModeSwitch, "mode_switch", "off", "Full screen switches the display to 640 x 480.", 0,   \
    0)                                                                                             \
  X(int, AudioOutput, "audio_output", "0",                                                         \
    "Audio output by number: 0 the system's default, 1 and up as vondrelix --help lists.", 0,      \
    65535)                                                                                         \
  X(bool, Sound, "sound", "on", "Sound on; off starts no sound at all.", 0, 0)                     \
  X(int, MusicVolume, "music_volume", "10", "Music volume in tenths, 0 to 10.", 0, 10)             \
  X(int, EffectsVolume, "effects_volume", "10", "Hit sound volume in tenths, 0 to 10.", 0, 10)     \
  X(bool, Muted, "muted", "off", "All sound muted.", 0, 0)                                         \
  X(bool, PauseOnFocusLoss, "pause_on_focus_loss", "off",                                          \
    "Pause when another program takes the focus.", 0, 0)                                           \
  X(std::string, Language, "language", "system",                                                   \
    "The port's own texts' language (the game's stay as written):", 0, 0)

using Names = std::vector<std::string>;

struct SettingValues {
#define VX_SETTING_FIELD(type, Member, ...) type Member{};
  VX_SETTINGS(VX_SETTING_FIELD)
#undef VX_SETTING_FIELD
  // Per action, by the action table's order.
  std::array<Names, kActionCount> Keys;
  std::array<Names, kActionCount> Buttons;
};

// Every line the settings file can hold: the rows above, then each action's keys and buttons.
std::span<const SettingInfo> GameSettingsTable();

// A setting's row in the table, for its range and default.
template <typename T>
const SettingInfo& RowOf(T SettingValues::*member);

// The settings file's full name: SettingsFolder()/settings.ini; empty without a folder.
std::filesystem::path GameSettingsPath();

// What language = takes: "system", "en", then each shipped language.
std::span<const std::string_view> LanguageChoices();

// The language the settings file at path chooses, for SetLanguage before anything else reads
// it; its errors are left to the game's start, which reads the whole file.
std::string LanguageSetting(const std::filesystem::path& path);

class Settings {
 public:
  // Key and button names are checked against these, which must outlive the settings.
  explicit Settings(const KeyNames& names);

  // Reads the file at path (see SettingsFile::Load).
  void Load(const std::filesystem::path& path, std::ostream& errors);
  const SettingValues& Values() const { return values_; }
  const SettingValues* operator->() const { return &values_; }

  // The player changed a setting: it is kept, written at the next Save, and OnChange is told.
  // A number is held to its row's range.
  template <typename T>
  void Set(T SettingValues::*member, T value);
  void SetKeys(Action action, const Names& keys);
  void SetButtons(Action action, const Names& buttons);
  // For this run only (a command-line option): never written back.
  template <typename T>
  void Override(T SettingValues::*member, T value);

  // True when the setting is as its row's default has it (the window's first size, say).
  template <typename T>
  bool AtDefault(T SettingValues::*member) const;

  bool Save(std::ostream& errors) { return file_.Save(errors); }
  const SettingsFile& File() const { return file_; }

  // Told after each Set, where the change was made.
  std::function<void()> OnChange;

 private:
  void Refresh();
  SettingsFile file_;
  SettingValues values_;
};

}  // namespace vx
