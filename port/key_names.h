// Keys and gamepad buttons are held as SDL's numbers and named by SDL's names, which only
// platform/ can look up: it hands this in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

class KeyNames {
 public:
  virtual ~KeyNames() = default;
  // A key's number by its name ("Space", "Keypad +", "F12"; "Comma" for ","), without "Alt+".
  virtual std::optional<std::int32_t> Key(std::string_view name) const = 0;
  // A controller button's number by its name ("a", "start", "dpleft").
  virtual std::optional<std::uint8_t> Button(std::string_view name) const = 0;
  // The names back from the numbers, as the settings file writes them ("Comma" for ",").
  virtual std::optional<std::string> KeyName(std::int32_t key) const = 0;
  virtual std::optional<std::string> ButtonName(std::uint8_t button) const = 0;
};

// A key's name with an optional "Alt+" before it (held Alt needed).
bool KeyNameKnown(const KeyNames& names, std::string_view name);

}  // namespace vx
