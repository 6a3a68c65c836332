// SDL's side of the keys: their names and numbers, the modifiers as the game's shift state, and
// the user event that carries a touch control's action.
#pragma once

#include <cstdint>

#include "display/form.h"
#include "port/actions.h"
#include "port/bindings.h"

namespace vx {

class SdlKeyNames final : public KeyNames {
 public:
  std::optional<std::int32_t> Key(std::string_view name) const override;
  std::optional<std::uint8_t> Button(std::string_view name) const override;
  std::optional<std::string> KeyName(std::int32_t key) const override;
  std::optional<std::string> ButtonName(std::uint8_t button) const override;
};

TShiftState ShiftState(std::uint16_t sdlModifiers);

// An action pressed by something that is neither a key nor a gamepad (the browser page's touch
// controls): an SDL user event of this type whose code is the Action, queued with the keys.
std::uint32_t ActionEventType();
// Queues that event; false when SDL could not.
bool PushAction(Action action);

}  // namespace vx
