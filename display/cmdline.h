// The sound driver index, read from the game's plain arguments as its run time reads a number.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vx {

// Reads a number as a signed 32-bit integer: leading blanks skipped, then an optional sign and
// decimal digits, or "$", "x", "X", "0x", "0X" and hexadecimal digits (no sign before these).
// Reading stops at the first character that does not fit and keeps what was read (0 when no
// digit was); a minus counts only when the whole text was read ("-5" gives -5, "-5z" gives 5).
// Digits past the 32-bit range wrap modulo 2^32 as a 32-bit accumulator does, so the low
// 16 bits of the result are always those of the number written.
std::int32_t ReadNumber(std::string_view text);

// The sound driver index for the arguments after the program's name: exactly one gives the low
// 16 bits of its number; none, or two or more, give 0.
std::uint16_t DriverIndexFromArguments(std::span<const std::string> arguments);

}  // namespace vx
