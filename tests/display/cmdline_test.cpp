// The sound driver index from the command line: the number reader and the one-argument rule.
#include "display/cmdline.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// The reader takes the longest run of digits it can and drops the rest, so "12abc" gives 12 and
// "abc" gives 0. A "$", "x" or "0x" prefix in either case switches to hex, but only at the very
// start, which is why "-$10" stops at the minus and gives 0.
TEST(CommandLine, ReadsNumbersAsTheRunTimeDoes) {
  struct Case {
    const char* text;
    // Results wrap to 32 bits instead of saturating: 4294967297 is 2^32 + 1 and gives 1, and
    // 99999999999 less 23 times 2^32 leaves 1215752191.
    std::int32_t value;
  } cases[] = {
      {"", 0},
      {"3", 3},
      {"+3", 3},
      {"-1", -1},
      {"-5", -5},
      {"-5z", 5},  // the minus counts only when the whole text was read
      {"-5 ", 5},
      {"12abc", 12},
      {"abc", 0},
      {"a12", 0},
      {"   42", 42},
      {"-", 0},
      {"+", 0},
      {"$10", 16},
      {"x10", 16},
      {"X1f", 31},
      {"0x10", 16},
      {"0XfF", 255},
      {"0x", 0},
      {"$", 0},
      {"$1g", 1},
      {"-$10", 0},  // no sign before a hex prefix
      {"0", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"4294967297", 1},  // past 32 bits: wraps modulo 2^32
      {"$100000005", 5},
      {"99999999999", 1215752191},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace vx
