// Key and button names through SDL's own tables.
#include "platform/bindings.h"

#include <string>

#include "port/settings.h"

namespace vx {
namespace {

// The length test keeps the compare inside the view, which need not end in a zero, and leaves a
// bare "alt+" whole, so removing the prefix never yields an empty name.
bool StartsWithAlt(std::string_view name) {
  return name.size() > 4 && SDL_strncasecmp(name.data(), "alt+", 4) == 0;
}

SDL_Keycode KeyFromName(std::string_view name) {
  if (SDL_strcasecmp(std::string(name).c_str(), "comma") == 0) return SDLK_COMMA;
  return SDL_GetKeyFromName(std::string(name).c_str());
}

}  // namespace

// Strips and looks up a name just as Load does, so a key name accepted here also gives a binding
// there.
bool KeyNameKnown(std::string_view name) {
  if (StartsWithAlt(name)) name.remove_prefix(4);
  return KeyFromName(name) != SDLK_UNKNOWN;
}

bool ButtonNameKnown(std::string_view name) {
  return SDL_GameControllerGetButtonFromString(std::string(name).c_str()) !=
         SDL_CONTROLLER_BUTTON_INVALID;
}

// Each KMOD mask covers the left and right key; lock states such as Caps Lock are dropped.
TShiftState ShiftState(std::uint16_t sdlModifiers) {
  TShiftState shift = 0;
  if (sdlModifiers & KMOD_SHIFT) shift |= ssShift;
  if (sdlModifiers & KMOD_ALT) shift |= ssAlt;
  if (sdlModifiers & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}

// The static registers the type once, on the first call; later calls return the same number, or
// the same failure value.
std::uint32_t ActionEventType() {
  static const std::uint32_t type = SDL_RegisterEvents(1);
  return type;
}

bool PushAction(Action action) {
  if (ActionEventType() == static_cast<std::uint32_t>(-1)) return false;
  SDL_Event event{};
  event.type = ActionEventType();
  event.user.code = static_cast<Sint32>(action);
  return SDL_PushEvent(&event) == 1;
}

std::optional<KeyPress> GameKeyFor(Action action, TShiftState shift) {
  switch (action) {
    case Action::kLeft:
      return KeyPress{VK_LEFT, shift};
    case Action::kRight:
      return KeyPress{VK_RIGHT, shift};
    case Action::kBomb:
      return KeyPress{VK_SPACE, shift};
    case Action::kQuit:
      return KeyPress{VK_ESCAPE, shift};
    case Action::kSwitchDisplay:
      // The game switches on Enter with Alt: a key bound without Alt still switches.
      return KeyPress{VK_RETURN, static_cast<TShiftState>(shift | ssAlt)};
    default:
      return std::nullopt;
  }
}

void Bindings::Load(const SettingsFile& settings) {
  keys_.clear();
  buttons_.clear();
  for (std::size_t i = 0; i < std::size(kActions); ++i) {
    // The index is the action, so kActions must keep the order of the Action enum.
    const auto action = static_cast<Action>(i);
    for (std::string_view name : settings.GetList(kActions[i])) {
      const bool alt = StartsWithAlt(name);
      if (alt) name.remove_prefix(4);
      const SDL_Keycode key = KeyFromName(name);
      // Unknown names are skipped. A key listed under two actions is stored twice, and the lower
      // Action is found first.
      if (key != SDLK_UNKNOWN) keys_.push_back({key, alt, action});
    }
    for (const std::string& name : settings.GetList("pad_" + std::string(kActions[i]))) {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
      if (button != SDL_CONTROLLER_BUTTON_INVALID)
        buttons_.push_back({static_cast<std::uint8_t>(button), action});
    }
  }
}

std::optional<Action> Bindings::ForKey(SDL_Keycode key, std::uint16_t sdlModifiers) const {
  const bool alt = (sdlModifiers & KMOD_ALT) != 0;
  // Entries stand in Action order, so one pass could stop too early: with "left" for kLeft and
  // "alt+left" for kMute, Alt+Left must give kMute although kLeft is stored first.
  for (const KeyBinding& b : keys_)
    if (b.Key == key && b.Alt && alt) return b.Does;
  for (const KeyBinding& b : keys_)
    if (b.Key == key && !b.Alt) return b.Does;
  return std::nullopt;
}

std::optional<Action> Bindings::ForButton(std::uint8_t button) const {
  for (const ButtonBinding& b : buttons_)
    if (b.Button == button) return b.Does;
  return std::nullopt;
}

}  // namespace vx
