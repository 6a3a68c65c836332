// Every action a key, a gamepad button or a touch can do, one row each. The enum, the settings'
// key and button lines, the bindings, the help text, the key-script names and what each action
// does are all made from this list, so an action is added or changed here alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "display/form.h"
#include "port/i18n.h"

namespace vx {

// X(Id, name, title, keys, buttons, help, gameKey, gameShift, script, repeats, whilePaused, Does)
//   name      the settings line (pad_NAME for the buttons) and the page's name for it
//   title     its name in the pause menu's controls (a msgid)
//   keys      the default keys, by SDL's names; "Alt+" means with Alt held
//   buttons   the default gamepad buttons, by SDL's names
//   help      what it does, as the help text and the settings file say it (a msgid: the help
//             shows it in the player's language, the settings file in English)
//   gameKey   the game's own key it is (0 for the port's own actions), with gameShift added
//   script    the game key's name in a key script, modifiers written before it ("alt+enter");
//             "" for the port's own
//   repeats   a key held down repeats it
//   paused    it acts while the game is paused
//   Does      the comforts' handler that carries it out
#define VX_ACTIONS(X)                                                                              \
  X(kLeft, "left", N_("Left"), "Left", "dpleft", N_("steer left"), VK_LEFT, 0, "left", true,       \
    false, GameKey)                                                                                \
  X(kRight, "right", N_("Right"), "Right", "dpright", N_("steer right"), VK_RIGHT, 0, "right",     \
    true, false, GameKey)                                                                          \
  X(kBomb, "bomb", N_("Bomb"), "Space", "a, b", N_("drop a bomb (one at a time)"), VK_SPACE, 0,    \
    "space", true, false, GameKey)                                                                 \
  X(kQuit, "quit", N_("Quit"), "Escape", "back", N_("quit"), VK_ESCAPE, 0, "escape", true, true,   \
    GameKey)                                                                                       \
  X(kSwitchDisplay, "switch_display", N_("Switch display"), "Alt+Return, Alt+Keypad Enter", "",    \
    N_("switch between full screen and a window"), VK_RETURN, ssAlt, "enter", true, true, GameKey) \
  X(kPause, "pause", N_("Pause"), "P, Pause", "start, y",                                          \
    N_("pause and open the menu, or resume"), 0, 0, "", false, true, TogglePause)                  \
  X(kMute, "mute", N_("Mute"), "M", "", N_("mute and unmute"), 0, 0, "", false, true, ToggleMute)  \
  X(kVolumeDown, "volume_down", N_("Volume down"), "-, Keypad -", "",                              \
    N_("music and effects a tenth quieter (unmutes)"), 0, 0, "", true, true, VolumeDown)           \
  X(kVolumeUp, "volume_up", N_("Volume up"), "=, +, Keypad +", "",                                 \
    N_("music and effects a tenth louder (unmutes)"), 0, 0, "", true, true, VolumeUp)              \
  X(kScreenshot, "screenshot", N_("Screenshot"), "F12", "",                                        \
    N_("save the picture as PNG in the pictures folder"), 0, 0, "", false, true, Screenshot)       \
  X(kSaveReplay, "save_replay", N_("Save replay"), "F9", "",                                       \
    N_("save the run so far as a replay in the replays folder"), 0, 0, "", false, true,            \
    SaveReplay)

enum class Action {
#define VX_ACTION_ID(Id, ...) Id,
  VX_ACTIONS(VX_ACTION_ID)
#undef VX_ACTION_ID
};

struct ActionInfo {
  Action Id;
  std::string_view Name;
  std::string_view Title;
  std::string_view Keys;
  std::string_view Buttons;
  std::string_view Help;
  std::uint16_t GameKey;
  TShiftState GameShift;
  std::string_view Script;
  bool Repeats;
  bool WhilePaused;
};

inline constexpr ActionInfo kActionTable[] = {
#define VX_ACTION_ROW(Id, name, title, keys, buttons, help, key, shift, script, repeats, paused, \
                      does)                                                                      \
  {Action::Id, name, title, keys, buttons, help, key, shift, script, repeats, paused},
    VX_ACTIONS(VX_ACTION_ROW)
#undef VX_ACTION_ROW
};

inline constexpr std::size_t kActionCount = std::size(kActionTable);

// Each row stands at its enum value, so a row is found by its action.
static_assert([] {
  for (std::size_t i = 0; i < kActionCount; ++i)
    if (static_cast<std::size_t>(kActionTable[i].Id) != i) return false;
  return true;
}());

constexpr const ActionInfo& Info(Action action) {
  return kActionTable[static_cast<std::size_t>(action)];
}

// The action a settings name stands for ("bomb"), if any.
constexpr std::optional<Action> ActionNamed(std::string_view name) {
  for (const ActionInfo& row : kActionTable)
    if (row.Name == name) return row.Id;
  return std::nullopt;
}

// A key press as the game's key handler takes it.
struct KeyPress {
  std::uint16_t Key = 0;
  TShiftState Shift = 0;
};

// The game's key press for one of its own actions, with the modifiers held; none for the port's.
constexpr std::optional<KeyPress> GameKeyFor(Action action, TShiftState shift) {
  const ActionInfo& row = Info(action);
  if (row.GameKey == 0) return std::nullopt;
  return KeyPress{row.GameKey, static_cast<TShiftState>(shift | row.GameShift)};
}

}  // namespace vx
