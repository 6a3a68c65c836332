// The game's floating-point setting: loaded for the scope's life, the earlier word put back.
#include "sound/fpu.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

// Bit 6 and the top three bits of the control word are reserved: bit 6 reads back as 1
// whatever was loaded.
std::uint16_t Meaningful(std::uint16_t word) {
  return word & 0x1F3F;
}

class FpuControl : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kHasX87) GTEST_SKIP() << "no x87 unit";
    original_ = ReadFpuControlWord();
  }
  void TearDown() override {
    if (kHasX87) WriteFpuControlWord(original_);
  }
  std::uint16_t original_ = 0;
};

TEST_F(FpuControl, ScopeLoadsTheGameWordAndRestoresTheEarlierOne) {
  // 0x1332 is the word the game's platform starts with: divide by zero, overflow and invalid
  // operation unmasked.
  for (std::uint16_t earlier : {std::uint16_t{0x037F}, std::uint16_t{0x1332}}) {
    WriteFpuControlWord(earlier);
    {
      FpuControlScope scope;
      EXPECT_EQ(Meaningful(ReadFpuControlWord()), kGameFpuControlWord);
      EXPECT_EQ(Meaningful(scope.SavedWord()), Meaningful(earlier));
      // Masked: a division by zero on the x87 unit gives an infinity, not a trap.
      volatile long double zero = 0.0L;
      volatile long double quotient = 1.0L / zero;
      EXPECT_TRUE(std::isinf(static_cast<double>(quotient)));
    }
    // The raised flag was cleared with the restore, so the unmasked word traps nothing here.
    EXPECT_EQ(Meaningful(ReadFpuControlWord()), Meaningful(earlier));
    WriteFpuControlWord(original_);
  }
}

}  // namespace
}  // namespace vx
