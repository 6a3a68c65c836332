// Reading the sound driver index from the game's plain arguments.
#include "display/cmdline.h"

namespace vx {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::int32_t ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::uint32_t value = 0;  // unsigned, so that overflow wraps
  bool negative = false;
  auto rest = text.substr(i);
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X') ||
      rest.starts_with("0x") || rest.starts_with("0X")) {
    i += rest[0] == '0' ? 2 : 1;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i)
      value = value * 16u + static_cast<std::uint32_t>(HexDigit(text[i]));
  } else {
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  // The sign is kept only when nothing followed the number.
  if (negative && i == text.size()) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::uint16_t DriverIndexFromArguments(std::span<const std::string> arguments) {
  if (arguments.size() != 1) return 0;
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(ReadNumber(arguments[0])));
}

}  // namespace vx
