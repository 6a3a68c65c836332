// Controllers plugged in and out, and the stick's steering.
#include "platform/gamepad.h"

namespace vx {

// The index only serves to open the device; the pad is kept under its joystick instance id, which
// the stick and removal events carry. A controller that fails to open leaves no entry.
void Gamepads::Open(int deviceIndex) {
  GameControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
  // Announced twice (present at start and seen again): the first opening is the one kept.
  pads_.try_emplace(id, Pad{std::move(controller), 0, 0});
}

void Gamepads::Close(SDL_JoystickID id) {
  pads_.erase(id);
}

std::optional<KeyPress> Gamepads::MoveStick(SDL_JoystickID id, bool across, std::int16_t value) {
  const auto pad = pads_.find(id);
  if (pad == pads_.end()) return std::nullopt;
  // The threshold is 32767 / 3 = 10922, itself included: 10922 is side 1, 10921 is still 0, -10922
  // is -1.
  const int side = value <= -kStickDeadZone ? -1 : value >= kStickDeadZone ? 1 : 0;
  // Each axis remembers its own side, so a diagonal push yields one press across and one up or
  // down.
  int& was = across ? pad->second.StickSide : pad->second.StickUpDown;
  const int previous = was;
  // Stored before the return below, so that coming back to the centre arms the next press: 12000,
  // 20000, 0, 12000 give a press, nothing, nothing, a press.
  was = side;
  // A press only when the stick reaches a side it was not on; held there, it presses no more.
  if (side == 0 || side == previous) return std::nullopt;
  if (across) return KeyPress{side < 0 ? VK_LEFT : VK_RIGHT, 0};
  return KeyPress{side < 0 ? VK_UP : VK_DOWN, 0};
}

// An id that is not open gets the Xbox names, as does a type not listed here.
PadStyle Gamepads::Style(SDL_JoystickID id) const {
  const auto pad = pads_.find(id);
  if (pad == pads_.end()) return PadStyle::Xbox;
  switch (SDL_GameControllerGetType(pad->second.Controller.get())) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return PadStyle::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
#if SDL_VERSION_ATLEAST(2, 24, 0)
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
#endif
      return PadStyle::Nintendo;
    default:
      return PadStyle::Xbox;
  }
}

std::optional<KeyPress> Gamepads::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event SDL's `which` is a device index; for a removal it is the instance id, the
      // map's key.
      Open(event.cdevice.which);
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      return std::nullopt;
    case SDL_CONTROLLERAXISMOTION:
      // SDL's vertical axis grows downwards, hence the negative side is up in MoveStick.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        return MoveStick(event.caxis.which, true, event.caxis.value);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        return MoveStick(event.caxis.which, false, event.caxis.value);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace vx
