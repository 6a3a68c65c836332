// Gamepads through SDL's game-controller API: each opened as it is plugged in (before or during
// play, several at once) and closed as it goes; its buttons and left stick become the key
// presses the window's key handler knows, so the game's rules stay in one place.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "display/form.h"
#include "platform/sdl_ptrs.h"

namespace vx {

struct KeyPress {
  std::uint16_t Key = 0;
  TShiftState Shift = 0;
};

// The key a controller button stands for: d-pad Left and Right the arrows, A and B Space,
// Start Alt+Enter, Back Escape; none for the others.
std::optional<KeyPress> ButtonKey(std::uint8_t button);

// The left stick steers once pushed past a third of its travel; letting it back, like letting a
// key go, changes nothing.
inline constexpr int kStickDeadZone = 32767 / 3;

class Gamepads {
 public:
  // Takes one SDL event: a controller plugged in or out, a button pressed, the left stick
  // moved. Returns the key press it makes, if any; other events are none of its business.
  std::optional<KeyPress> Handle(const SDL_Event& event);
  // The controllers open now.
  std::size_t Count() const { return pads_.size(); }
  bool Has(SDL_JoystickID id) const { return pads_.contains(id); }

 private:
  struct Pad {
    GameControllerPtr Controller;
    int StickSide = 0;  // -1 left, 0 within the dead zone, 1 right
  };
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  std::optional<KeyPress> MoveStick(SDL_JoystickID id, std::int16_t value);

  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace vx
