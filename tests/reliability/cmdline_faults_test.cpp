// Hostile command lines: any number of words, empty, very long, out of the 32-bit range, not
// UTF-8. None may crash, and the driver index follows the rules: exactly one argument gives the
// low 16 bits of its number, anything else gives 0. Numbers past the signed 32-bit range wrap
// modulo 2^32, so the index is the low 16 bits of the number as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/cmdline.h"
#include "port/options.h"

namespace vx {
namespace {

// before, then piece repeated up to length characters, then after.
std::string Repeat(const std::string& piece, std::size_t length, const std::string& before = "",
                   const std::string& after = "") {
  std::string middle;
  while (middle.size() < length) middle += piece;
  middle.resize(length);
  std::string out = before;
  out += middle;
  out += after;
  return out;
}

struct ArgumentsCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::uint16_t Index;
};

const std::vector<ArgumentsCase>& ArgumentsCases() {
  static const std::vector<ArgumentsCase> cases = {
      {"no word", {}, 0},
      {"one word", {"3"}, 3},
      {"one negative word", {"-5"}, 65531},
      {"two words", {"3", "4"}, 0},
      {"three words", {"3", "4", "5"}, 0},
      {"empty word", {""}, 0},
      {"blanks only", {"   "}, 0},
      {"10000 characters of digits", {Repeat("1234567890", 10000)}, 2770},
      {"10000 characters after a number", {Repeat("z", 9999, "7")}, 7},
      {"10000 blanks then a number", {Repeat(" ", 10000, "", "9")}, 9},
      {"2^31", {"2147483648"}, 0},
      {"2^32 + 1", {"4294967297"}, 1},
      {"below -2^31", {"-2147483649"}, 65535},
      {"twenty digits", {"12345678901234567890"}, 2770},
      {"eleven digits negative", {"-99999999999"}, 6145},
      {"forty hex bits", {"$FFFFFFFFFF"}, 65535},
      {"sixty hex bits", {"0x123456789ABCDEF"}, 52719},
      {"invalid UTF-8 alone", {"\xff\xfe\x80"}, 0},
      {"number then invalid UTF-8", {"42\xc3\x28"}, 42},
      {"invalid UTF-8 then number",
       {"\xc3\x28"
        "42"},
       0},
      {"NUL inside",
       {std::string("5\0"
                    "6",
                    3)},
       5},
      {"lone sign", {"-"}, 0},
      {"hex prefix alone", {"0x"}, 0},
  };
  return cases;
}

TEST(CommandLineFaults, DriverIndexFollowsTheRulesWhateverTheWords) {
  for (const ArgumentsCase& c : ArgumentsCases()) {
    EXPECT_EQ(DriverIndexFromArguments(c.Arguments), c.Index) << c.Name;
  }
}

TEST(CommandLineFaults, ProgramArgumentsTakeEveryWordAfterTheName) {
  for (const ArgumentsCase& c : ArgumentsCases()) {
    // The program's name, here a whole path, is never one of its arguments.
    std::vector<const char*> argv{"/usr/games/vondrelix"};
    for (const std::string& a : c.Arguments) argv.push_back(a.c_str());
    // A word handed over by the shell ends at its first NUL, as C strings do.
    const std::vector<std::string> seen = ArgumentsOf(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(seen.size(), c.Arguments.size()) << c.Name;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i], std::string(c.Arguments[i].c_str())) << c.Name;
    }
    EXPECT_EQ(DriverIndexFromArguments(seen), c.Index) << c.Name;
  }
  EXPECT_TRUE(ArgumentsOf(1, std::vector<const char*>{"vondrelix"}.data()).empty());
}

}  // namespace
}  // namespace vx
