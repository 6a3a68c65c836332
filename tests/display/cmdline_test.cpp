// The sound driver index from the command line: splitting, the number reader, the one-argument
// rule.
#include "display/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

TEST(CommandLine, SplitsAtBlanksWithQuotesGroupingAndRemoved) {
  struct Case {
    const char* line;
    std::vector<std::string> arguments;
  } cases[] = {
      {"vondrelix", {"vondrelix"}},
      {"  vondrelix   3  ", {"vondrelix", "3"}},
      {"vondrelix 1 2", {"vondrelix", "1", "2"}},
      {"vondrelix \"1 2\"", {"vondrelix", "1 2"}},
      {"vondrelix a\"b c\"d", {"vondrelix", "ab cd"}},
      {"vondrelix \"\"", {"vondrelix", ""}},
      {"\"C:\\Program Files\\v.exe\" -5", {"C:\\Program Files\\v.exe", "-5"}},
      {"vondrelix\t7", {"vondrelix", "7"}},
      {"vondrelix \"open", {"vondrelix", "open"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

TEST(CommandLine, ReadsNumbersAsTheRunTimeDoes) {
  struct Case {
    const char* text;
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

TEST(CommandLine, DriverIndexIsTheLow16BitsOfTheOnlyArgument) {
  struct Case {
    std::vector<std::string> arguments;
    std::uint16_t driverIndex;
  } cases[] = {
      {{}, 0},
      {{"1", "2"}, 0},
      {{"3", "x"}, 0},
      {{""}, 0},
      {{"abc"}, 0},
      {{"3"}, 3},
      {{"-1"}, 65535},
      {{"-5"}, 65531},
      {{"-5z"}, 5},
      {{"65537"}, 1},
      {{"$10"}, 16},
      {{"0x10"}, 16},
      {{"12abc"}, 12},
      {{"1 2"}, 1},  // one quoted argument: read up to the blank
      {{"4294967295"}, 65535},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DriverIndexFromArguments(c.arguments), c.driverIndex)
        << (c.arguments.empty() ? "(none)" : c.arguments[0]) << " of " << c.arguments.size();
  }
}

TEST(CommandLine, ProgramArgumentsLeaveOutTheProgramName) {
  const char* argv[] = {"/usr/games/vondrelix", "-5"};
  SetProgramArguments(2, argv);
  ASSERT_EQ(ProgramArguments().size(), 1u);
  EXPECT_EQ(DriverIndexFromArguments(ProgramArguments()), 65531);
  SetProgramArguments(1, argv);
  EXPECT_TRUE(ProgramArguments().empty());
}

}  // namespace
}  // namespace vx
