// Controller events turned into the keyboard's key presses.
#include "platform/gamepad.h"

namespace vx {

std::optional<KeyPress> ButtonKey(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyPress{VK_LEFT, 0};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyPress{VK_RIGHT, 0};
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_B:
      return KeyPress{VK_SPACE, 0};
    case SDL_CONTROLLER_BUTTON_START:
      return KeyPress{VK_RETURN, ssAlt};
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyPress{VK_ESCAPE, 0};
    default:
      return std::nullopt;
  }
}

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
    case SDL_CONTROLLERBUTTONDOWN:
      return pads_.contains(event.cbutton.which) ? ButtonKey(event.cbutton.button) : std::nullopt;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return std::nullopt;
      return MoveStick(event.caxis.which, event.caxis.value);
    default:
      return std::nullopt;
  }
}

}  // namespace vx
