// Controllers plugged in and out, and the stick's steering.
#include "platform/gamepad.h"

namespace vx {

void Gamepads::Open(int deviceIndex) {
  GameControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
  // Announced twice (present at start and seen again): the first opening is the one kept.
  pads_.try_emplace(id, Pad{std::move(controller), 0});
}

void Gamepads::Close(SDL_JoystickID id) {
  pads_.erase(id);
}

std::optional<KeyPress> Gamepads::MoveStick(SDL_JoystickID id, std::int16_t value) {
  const auto pad = pads_.find(id);
  if (pad == pads_.end()) return std::nullopt;
  const int side = value <= -kStickDeadZone ? -1 : value >= kStickDeadZone ? 1 : 0;
  const int previous = pad->second.StickSide;
  pad->second.StickSide = side;
  // A press only when the stick reaches a side it was not on; held there, it presses no more.
  if (side == 0 || side == previous) return std::nullopt;
  return KeyPress{side < 0 ? VK_LEFT : VK_RIGHT, 0};
}

std::optional<KeyPress> Gamepads::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      return std::nullopt;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return std::nullopt;
      return MoveStick(event.caxis.which, event.caxis.value);
    default:
      return std::nullopt;
  }
}

}  // namespace vx
