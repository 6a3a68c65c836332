// Key and gamepad-button bindings: which physical key or button does which action, by SDL's own
// names, as the settings file lists them. The game's own actions become the game's virtual keys,
// so its key handler stays the one place of its rules.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gamepad.h"
#include "port/settings_file.h"

namespace vx {

enum class Action {
  kLeft,
  kRight,
  kBomb,
  kQuit,
  kSwitchDisplay,
  kPause,
  kMute,
  kVolumeDown,
  kVolumeUp,
  kScreenshot,
};

// A key's name as SDL knows it ("Space", "Keypad +", "F12"), with an optional "Alt+" before it
// (held Alt needed); "Comma" stands for ",", which separates the names in a list.
bool KeyNameKnown(std::string_view name);
// A controller button's name as SDL knows it ("a", "start", "dpleft").
bool ButtonNameKnown(std::string_view name);

// The game's key press for one of its own actions (steer, bomb, quit, switch the display), with
// the modifiers held; none for the others.
std::optional<KeyPress> GameKeyFor(Action action, TShiftState shift);
TShiftState ShiftState(std::uint16_t sdlModifiers);

// An action pressed by something that is neither a key nor a gamepad (the browser page's touch
// controls): an SDL user event of this type whose code is the Action, queued with the keys.
std::uint32_t ActionEventType();
// Queues that event; false when SDL could not.
bool PushAction(Action action);

class Bindings {
 public:
  // From the settings' key lists (ACTION) and button lists (pad_ACTION).
  void Load(const SettingsFile& settings);
  // A key with Alt held matches an "Alt+" binding first, then a plain one; a plain binding acts
  // whatever modifiers are held, as the game's keys always did.
  std::optional<Action> ForKey(SDL_Keycode key, std::uint16_t sdlModifiers) const;
  std::optional<Action> ForButton(std::uint8_t button) const;

 private:
  struct KeyBinding {
    SDL_Keycode Key;
    bool Alt;
    Action Does;
  };
  struct ButtonBinding {
    std::uint8_t Button;
    Action Does;
  };
  std::vector<KeyBinding> keys_;
  std::vector<ButtonBinding> buttons_;
};

}  // namespace vx
