// Key and button names for the port's tests, which link no SDL: a few names, each with a number
// of its own, matched without regard to case as SDL matches them.
#pragma once

#include <strings.h>

#include <array>
#include <string>

#include "port/key_names.h"

namespace vx {

// Stands in for SDL's name lookup with two fixed tables, where a name's number is its index. Names
// go to numbers through one shared search and numbers come back by indexing, so the two directions
// agree. An unknown name or a number outside the table gives nullopt.
class FakeKeyNames final : public KeyNames {
 public:
  static constexpr std::array kKeys = {
      "Left", "Right", "Space",     "Escape",     "Return", "Keypad Enter", "P",   "Pause",
      "M",    "-",     "Keypad -",  "=",          "+",      "Keypad +",     "F12", "F5",
      "F11",  "X",     "Z",         "Keypad 7",   "B",      "Comma",        "A",   "Q",
      "Up",   "Down",  "Backspace", "Left Shift", "F9"};
  static constexpr std::array kButtons = {
      "a",      "b",       "x",    "y",      "back",         "start",
      "dpleft", "dpright", "dpup", "dpdown", "leftshoulder", "rightshoulder"};

  std::optional<std::int32_t> Key(std::string_view name) const override {
    return Find(kKeys, name);
  }
  std::optional<std::uint8_t> Button(std::string_view name) const override {
    if (const auto i = Find(kButtons, name)) return static_cast<std::uint8_t>(*i);
    return std::nullopt;
  }
  std::optional<std::string> KeyName(std::int32_t key) const override {
    // The sign is tested first, since a negative key cast to size_t would become a huge index.
    if (key < 0 || static_cast<std::size_t>(key) >= kKeys.size()) return std::nullopt;
    return kKeys[static_cast<std::size_t>(key)];
  }
  std::optional<std::string> ButtonName(std::uint8_t button) const override {
    if (button >= kButtons.size()) return std::nullopt;
    return kButtons[button];
  }

 private:
  template <std::size_t N>
  static std::optional<std::int32_t> Find(const std::array<const char*, N>& names,
                                          std::string_view name) {
    // Lengths are compared first, or "Le" would match "Left" on its first two letters. The copy
    // supplies the ending zero that a string_view need not have.
    for (std::size_t i = 0; i < N; ++i)
      if (std::string(name).size() == std::string_view(names[i]).size() &&
          strncasecmp(names[i], std::string(name).c_str(), name.size()) == 0)
        return static_cast<std::int32_t>(i);
    return std::nullopt;
  }
};

}  // namespace vx
