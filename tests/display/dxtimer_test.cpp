// The frame clock: ticks while enabled, with the whole milliseconds since the previous one.
#include "display/dxtimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

class DXTimerTest : public ::testing::Test {
 protected:
  DXTimerTest() {
    timer.OnTimer = [this](TObject*, std::int32_t lag) { lags.push_back(lag); };
  }
  TDXTimer timer;
  std::vector<std::int32_t> lags;
};

TEST_F(DXTimerTest, LagCountIsWholeMillisecondsSinceThePreviousTickAtLeastOne) {
  for (std::uint64_t now : {1000u, 1016u, 1016u, 1050u, 2050u}) timer.Tick(now);
  EXPECT_EQ(lags, (std::vector<std::int32_t>{1, 16, 1, 34, 1000}));
}

TEST_F(DXTimerTest, DisabledDoesNotTickAndReEnablingRestartsTheCount) {
  timer.Tick(100);
  timer.SetEnabled(false);
  timer.Tick(200);
  EXPECT_FALSE(timer.Enabled());
  timer.SetEnabled(true);
  timer.Tick(5000);  // counted from the re-enabling, not from 100
  timer.Tick(5020);
  EXPECT_EQ(lags, (std::vector<std::int32_t>{1, 1, 20}));
}

TEST_F(DXTimerTest, EnablingAnEnabledClockChangesNothing) {
  timer.Tick(100);
  timer.SetEnabled(true);
  timer.Tick(130);
  EXPECT_EQ(lags, (std::vector<std::int32_t>{1, 30}));
}

}  // namespace
}  // namespace vx
