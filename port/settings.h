// The game's settings: one table of every setting the settings file holds, with its default.
// What the game remembers between runs is only how it is played (screen, sound, keys), never
// anything of the game itself.
#pragma once

#include <span>
#include <string_view>

#include "port/settings_file.h"

namespace vx {

std::span<const SettingInfo> GameSettingsTable();

// The settings file's full name: SettingsFolder()/settings.ini; empty without a folder.
std::filesystem::path GameSettingsPath();

// The actions a key or a gamepad button can be bound to, named as in the file: the key list is
// the setting ACTION, the button list pad_ACTION.
inline constexpr std::string_view kActions[] = {
    "left",  "right", "bomb",        "quit",      "switch_display",
    "pause", "mute",  "volume_down", "volume_up", "screenshot"};

}  // namespace vx
