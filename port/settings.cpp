// The table of the game's settings.
#include "port/settings.h"

namespace vx {
namespace {

using K = SettingKind;

constexpr SettingInfo kTable[] = {
    {"fullscreen", K::kBool, "on", "Start in full screen (on) or in a window (off)."},
    {"window_width", K::kNumber, "640", "The window's size and place, as last left.", 160, 16384},
    {"window_height", K::kNumber, "480", "The window's height.", 120, 16384},
    {"window_x", K::kPosition, "center", "The window's left edge, or center."},
    {"window_y", K::kPosition, "center", "The window's top edge, or center."},
    {"window_maximized", K::kBool, "off", "The window was maximised."},
    {"integer_scale", K::kBool, "off", "Scale the picture by whole multiples only."},
    {"mode_switch", K::kBool, "off", "Full screen switches the display to 640 x 480."},
    {"audio_output", K::kNumber, "0",
     "Audio output by number: 0 the system's default, 1 and up as vondrelix --help lists.", 0,
     65535},
    {"sound", K::kBool, "on", "Sound on; off starts no sound at all."},
    {"music_volume", K::kNumber, "10", "Music volume in tenths, 0 to 10.", 0, 10},
    {"effects_volume", K::kNumber, "10", "Hit sound volume in tenths, 0 to 10.", 0, 10},
    {"muted", K::kBool, "off", "All sound muted."},
    {"pause_on_focus_loss", K::kBool, "off", "Pause when another program takes the focus."},
    {"left", K::kKeys, "Left", "Keys, by SDL's key names, separated by commas: steer left."},
    {"right", K::kKeys, "Right", "Steer right."},
    {"bomb", K::kKeys, "Space", "Drop a bomb."},
    {"quit", K::kKeys, "Escape", "Quit."},
    {"switch_display", K::kKeys, "Alt+Return, Alt+Keypad Enter",
     "Switch between full screen and a window (Alt+ means with Alt held)."},
    {"pause", K::kKeys, "P, Pause", "Pause and resume."},
    {"mute", K::kKeys, "M", "Mute and unmute."},
    {"volume_down", K::kKeys, "-, Keypad -", "Music and effects a tenth quieter."},
    {"volume_up", K::kKeys, "=, +, Keypad +", "Music and effects a tenth louder."},
    {"screenshot", K::kKeys, "F12", "Save the game's picture as PNG in the pictures folder."},
    {"pad_left", K::kButtons, "dpleft",
     "Gamepad buttons, by SDL's button names (a, b, x, y, back, start, dpleft, ...): steer left."},
    {"pad_right", K::kButtons, "dpright", "Gamepad: steer right."},
    {"pad_bomb", K::kButtons, "a, b", "Gamepad: drop a bomb."},
    {"pad_quit", K::kButtons, "back", "Gamepad: quit."},
    {"pad_switch_display", K::kButtons, "start", "Gamepad: full screen or a window."},
    {"pad_pause", K::kButtons, "y", "Gamepad: pause and resume."},
    {"pad_mute", K::kButtons, "", "Gamepad: mute."},
    {"pad_volume_down", K::kButtons, "", "Gamepad: quieter."},
    {"pad_volume_up", K::kButtons, "", "Gamepad: louder."},
    {"pad_screenshot", K::kButtons, "", "Gamepad: screenshot."},
};

}  // namespace

std::span<const SettingInfo> GameSettingsTable() {
  return kTable;
}

std::filesystem::path GameSettingsPath() {
  const std::filesystem::path folder = SettingsFolder();
  return folder.empty() ? folder : folder / "settings.ini";
}

}  // namespace vx
