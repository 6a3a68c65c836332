// The headless runner's key scripts: events in frame order, bad lines named with a short,
// printable quote, and no script read past a line's limit or a failed read.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "platform/headless/headless.h"

namespace vx {
namespace {

std::string ErrorOf(const std::string& script) {
  std::istringstream in(script);
  try {
    ParseKeyScript(in);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(KeyScript, EventsComeInFrameOrderWithCommentsAndBlankLines) {
  std::istringstream in("# start\n20 space\n\n5 left   # turn\r\n5 alt+enter\n7 escape");
  const std::vector<KeyEvent> events = ParseKeyScript(in);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].Frame, 5);
  EXPECT_EQ(events[0].Key, VK_LEFT);
  EXPECT_EQ(events[1].Frame, 5);
  EXPECT_EQ(events[1].Shift, ssAlt);
  EXPECT_EQ(events[2].Frame, 7);  // the last line needs no line end
  EXPECT_EQ(events[3].Frame, 20);
}

TEST(KeyScript, BadLinesAreNamedWithAShortPrintableQuote) {
  const std::string huge(50000000, '9');
  struct Case {
    std::string script;
    std::string error;
  } cases[] = {
      {"1 space\n2 jump\n", "key script line 2: unknown key \"jump\""},
      {"0 space\n", "key script line 1: bad frame number \"0\""},
      {"1 space space\n", "key script line 1: expected \"FRAME KEY\""},
      {"x1 space\n", "key script line 1: bad frame number \"x1\""},
      // A NUL byte and a terminal's escape are shown, not passed on.
      {std::string("1 sp\0ce\n", 8), "key script line 1: unknown key \"sp\\x00ce\""},
      {"1 \x1b[2Jspace\n", "key script line 1: unknown key \"\\x1b[2Jspace\""},
      {"1 " + std::string(4000, 'k') + "\n",
       "key script line 1: unknown key \"" + std::string(40, 'k') + "...\""},
      // A line may be as long as the limit, not longer.
      {std::string(kMaxKeyScriptLine - 8, ' ') + "1 escape\n2 jump\n",
       "key script line 2: unknown key \"jump\""},
      {std::string(kMaxKeyScriptLine - 7, ' ') + "1 escape\n",
       "key script line 1: longer than 4096 bytes"},
      {"1 space\n" + huge, "key script line 2: longer than 4096 bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.script), c.error) << c.script.substr(0, 40);
}

// Endless zeros, as /dev/zero gives: refused at the first line's limit, not read on.
class EndlessZeros : public std::streambuf {
 public:
  std::size_t Read() const { return read_; }

 protected:
  int_type underflow() override {
    setg(block_, block_, block_ + sizeof block_);
    read_ += sizeof block_;
    return 0;
  }

 private:
  char block_[1024] = {};
  std::size_t read_ = 0;
};

// A file whose second read fails, as a disk error or /proc/self/mem does.
class FailingRead : public std::streambuf {
 protected:
  int_type underflow() override {
    if (served_) throw std::runtime_error("read error");
    served_ = true;
    setg(text_, text_, text_ + 8);
    return text_[0];
  }

 private:
  char text_[9] = "1 space\n";
  bool served_ = false;
};

TEST(KeyScript, EndlessInputAndFailedReadsAreErrorsNotTheEndOfTheScript) {
  EndlessZeros zeros;
  std::istream endless(&zeros);
  EXPECT_THROW(ParseKeyScript(endless), std::runtime_error);
  EXPECT_LE(zeros.Read(), kMaxKeyScriptLine + 1024);

  FailingRead failing;
  std::istream broken(&failing);
  try {
    ParseKeyScript(broken);
    ADD_FAILURE() << "a failed read passed for the end of the script";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "key script line 2: the file could not be read");
  }
}

}  // namespace
}  // namespace vx
