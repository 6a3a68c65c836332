// Fuzz target: the number reader behind the driver index, against a small model of its rule
// written another way (the text cut into blanks, prefix, digits and rest; the digits summed in
// 64 bits and cut to 32).
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "display/cmdline.h"

namespace {

std::uint32_t ModelNumber(std::string_view text) {
  const std::size_t start = std::min(text.find_first_not_of(" \t"), text.size());
  std::string_view rest = text.substr(start);
  int base = 10;
  bool negative = false;
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    base = 16;
    rest.remove_prefix(2);
  } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    base = 16;
    rest.remove_prefix(1);
  } else if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  const char* const allowed = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
  const std::string_view digits =
      rest.substr(0, std::min(rest.find_first_not_of(allowed), rest.size()));
  std::uint64_t sum = 0;
  for (const char c : digits) {
    unsigned digit = 0;
    std::from_chars(&c, &c + 1, digit, base);
    sum = sum * static_cast<unsigned>(base) + digit;
  }
  const auto value = static_cast<std::uint32_t>(sum);
  // The minus holds only when the digits end the text.
  return negative && digits.size() == rest.size() ? 0u - value : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::uint32_t expected = ModelNumber(text);
  if (static_cast<std::uint32_t>(vx::ReadNumber(text)) != expected) std::abort();
  // One argument gives the number's low 16 bits; two give 0.
  const std::vector<std::string> one{text}, two{text, text};
  if (vx::DriverIndexFromArguments(one) != static_cast<std::uint16_t>(expected)) std::abort();
  if (vx::DriverIndexFromArguments(two) != 0) std::abort();
  return 0;
}
