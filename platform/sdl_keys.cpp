// Key and button names through SDL's own tables.
#include "platform/sdl_keys.h"

#include <SDL.h>

#include <string>

namespace vx {

std::optional<std::int32_t> SdlKeyNames::Key(std::string_view name) const {
  // SDL wants a terminated C string, which a string_view does not promise, hence the copy.
  const std::string text(name);
  // "Comma" stands for ",", which separates the names in a list.
  if (SDL_strcasecmp(text.c_str(), "comma") == 0) return SDLK_COMMA;
  const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
  if (key == SDLK_UNKNOWN) return std::nullopt;
  return key;
}

std::optional<std::uint8_t> SdlKeyNames::Button(std::string_view name) const {
  const SDL_GameControllerButton button =
      SDL_GameControllerGetButtonFromString(std::string(name).c_str());
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
  return static_cast<std::uint8_t>(button);
}

std::optional<std::string> SdlKeyNames::KeyName(std::int32_t key) const {
  // The inverse of the special case in Key: SDL's own name is ",", which would split a list when
  // read back.
  if (key == SDLK_COMMA) return "Comma";
  const char* name = SDL_GetKeyName(key);
  // SDL gives an empty string, not null, for a key it has no name for.
  if (name == nullptr || *name == '\0') return std::nullopt;
  return name;
}

std::optional<std::string> SdlKeyNames::ButtonName(std::uint8_t button) const {
  const char* name =
      SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
  if (name == nullptr || *name == '\0') return std::nullopt;
  return name;
}

TShiftState ShiftState(std::uint16_t sdlModifiers) {
  TShiftState shift = 0;
  // Each KMOD mask covers the left and right keys, so either one sets the flag.
  if (sdlModifiers & KMOD_SHIFT) shift |= ssShift;
  if (sdlModifiers & KMOD_ALT) shift |= ssAlt;
  if (sdlModifiers & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}

std::uint32_t ActionEventType() {
  // Registered once, at the first call: registering again would give another number, and queued
  // events would no longer match.
  static const std::uint32_t type = SDL_RegisterEvents(1);
  return type;
}

bool PushAction(Action action) {
  // SDL's answer when no user event numbers are left; the static keeps it, so every later push
  // fails too.
  if (ActionEventType() == static_cast<std::uint32_t>(-1)) return false;
  SDL_Event event{};
  event.type = ActionEventType();
  event.user.code = static_cast<Sint32>(action);
  // 0 means an event filter dropped it, negative an error; both count as not queued.
  return SDL_PushEvent(&event) == 1;
}

}  // namespace vx
