// Key and button names for the port's tests, which link no SDL: a few names, each with a number
// of its own, matched without regard to case as SDL matches them.
#pragma once

#include <strings.h>

#include <array>
#include <string>

#include "port/key_names.h"

namespace vx {

class FakeKeyNames final : public KeyNames {
 public:
  std::optional<std::int32_t> Key(std::string_view name) const override {
    static constexpr std::array kKeys = {
        "Left", "Right", "Space",    "Escape",   "Return", "Keypad Enter", "P",   "Pause",
        "M",    "-",     "Keypad -", "=",        "+",      "Keypad +",     "F12", "F5",
        "F11",  "X",     "Z",        "Keypad 7", "B",      "Comma",        "A",   "Q",
        "F9"};
    return Find(kKeys, name);
  }
  std::optional<std::uint8_t> Button(std::string_view name) const override {
    static constexpr std::array kButtons = {
        "a",      "b",       "x",    "y",      "back",         "start",
        "dpleft", "dpright", "dpup", "dpdown", "leftshoulder", "rightshoulder"};
    if (const auto i = Find(kButtons, name)) return static_cast<std::uint8_t>(*i);
    return std::nullopt;
  }

 private:
  template <std::size_t N>
  static std::optional<std::int32_t> Find(const std::array<const char*, N>& names,
                                          std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
      if (std::string(name).size() == std::string_view(names[i]).size() &&
          strncasecmp(names[i], std::string(name).c_str(), name.size()) == 0)
        return static_cast<std::int32_t>(i);
    return std::nullopt;
  }
};

}  // namespace vx
