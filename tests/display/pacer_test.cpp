// The frame pace on a simulated clock: never more than 60 frames in a second, whatever the
// display's refresh, and no burst after a stall.
#include "display/pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace vx {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// Runs the loop for `span`: each frame is shown `showTime` after it starts (a vsync wait or the
// frame's own work), then the loop sleeps until the next frame is due. Returns the start times.
std::vector<Clock::time_point> RunFrames(FramePacer& pacer, Clock::duration span,
                                         Clock::duration showTime, Clock::time_point start = {}) {
  std::vector<Clock::time_point> starts;
  Clock::time_point now = start;
  while (now < start + span) {
    starts.push_back(now);
    now += showTime;
    pacer.FrameShown(now);
    now = std::max(now, pacer.NextFrame());
  }
  return starts;
}

int MostFramesInASecond(const std::vector<Clock::time_point>& starts) {
  int most = 0;
  for (std::size_t i = 0, j = 0; i < starts.size(); ++i) {
    while (starts[i] - starts[j] >= 1s) ++j;
    most = std::max(most, static_cast<int>(i - j + 1));
  }
  return most;
}

TEST(FramePacer, AtMostSixtyFramesASecondOnAnyRefreshRate) {
  struct Case {
    int refreshRate;
    Clock::duration showTime;  // a vsync wait of one refresh, or nothing
    int framesIn10s;
  } cases[] = {
      {0, 0ms, 600},      {60, 0ms, 600}, {144, 1s / 144, 600},
      {75, 1s / 75, 600}, {50, 0ms, 500}, {240, 1s / 240, 600},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.SetRefreshRate(c.refreshRate);
    const auto starts = RunFrames(pacer, 10s, c.showTime);
    EXPECT_NEAR(static_cast<int>(starts.size()), c.framesIn10s, 2) << c.refreshRate << " Hz";
    EXPECT_LE(MostFramesInASecond(starts), std::min(60, c.refreshRate > 0 ? c.refreshRate : 60) + 1)
        << c.refreshRate << " Hz";
  }
}

TEST(FramePacer, ALateFrameMovesTheDeadlinesInsteadOfBursting) {
  FramePacer pacer;
  auto starts = RunFrames(pacer, 1s, 0ms);
  // One frame takes half a second (a display switch, a message box).
  Clock::time_point now = starts.back() + 500ms;
  pacer.FrameShown(now);
  EXPECT_EQ(pacer.NextFrame(), now);
  const auto after = RunFrames(pacer, 1s, 0ms, now);
  for (std::size_t i = 1; i < after.size(); ++i) EXPECT_GE(after[i] - after[i - 1], pacer.Period());
}

}  // namespace
}  // namespace vx
