// Which physical key or gamepad button does which action.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "port/actions.h"
#include "port/settings.h"

namespace vx {

class Bindings {
 public:
  // From the settings' key and button lists. A key or button bound to more than one action
  // gives one line on `warnings` naming them (the first in the table's order acts).
  void Load(const SettingValues& settings, const KeyNames& names, std::ostream& warnings);
  // A key with Alt held matches an "Alt+" binding first, then a plain one; a plain binding acts
  // whatever modifiers are held, as the game's keys always did.
  std::optional<Action> ForKey(std::int32_t key, bool alt) const;
  std::optional<Action> ForButton(std::uint8_t button) const;

 private:
  struct KeyBinding {
    std::int32_t Key;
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
