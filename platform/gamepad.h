// Gamepads through SDL's game-controller API: each opened as it is plugged in (before or during
// play, several at once) and closed as it goes. Its buttons act through the bindings; its left
// stick steers, as the arrow keys do.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "display/form.h"
#include "platform/sdl_ptrs.h"
#include "port/actions.h"
#include "port/menu.h"

namespace vx {

// The left stick steers once pushed past a third of its travel; letting it back, like letting a
// key go, changes nothing.
inline constexpr int kStickDeadZone = 32767 / 3;

class Gamepads {
 public:
  // Takes one SDL event: a controller plugged in or out, the left stick moved. Returns the
  // arrow the stick makes (VK_LEFT, VK_RIGHT; VK_UP, VK_DOWN for the menu), if any; other
  // events are none of its business.
  std::optional<KeyPress> Handle(const SDL_Event& event);
  // The controllers open now.
  std::size_t Count() const { return pads_.size(); }
  bool Has(SDL_JoystickID id) const { return pads_.contains(id); }
  // Whose names that pad's buttons go by.
  PadStyle Style(SDL_JoystickID id) const;

 private:
  struct Pad {
    GameControllerPtr Controller;
    int StickSide = 0;    // -1 left, 0 within the dead zone, 1 right
    int StickUpDown = 0;  // -1 up, 1 down
  };
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  std::optional<KeyPress> MoveStick(SDL_JoystickID id, bool across, std::int16_t value);

  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace vx
