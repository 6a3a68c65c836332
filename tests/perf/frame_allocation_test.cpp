// The frame handler allocates nothing once the game runs: 10,000 frames of a game played through
// hits, explosions, level breaks with their banner and new flocks, at both display depths.
#include <gtest/gtest.h>

#include <string>

#include "bench/autopilot.h"
#include "counting_allocator.h"
#include "game/state.h"
#include "platform/headless/headless.h"

namespace vx {
namespace {

constexpr long kFrames = 10'000;

std::string Phase() {
  if (IntroActive) return "intro";
  return std::string(LevelBreakActive ? "level break" : "play") + " of level " +
         std::to_string(Level);
}

class FrameAllocationTest : public ::testing::TestWithParam<int> {};

TEST_P(FrameAllocationTest, NoFrameAfterTheFirstAllocates) {
  HeadlessGame game(2024, GetParam());
  bench::Autopilot pilot;
  long allocatingFrames = 0, explosionFrames = 0, bannerFrames = 0;
  std::string first;
  for (long frame = 1; frame <= kFrames; ++frame) {
    pilot.Play(game);  // keys come between frames
    test::StartCountingAllocations();
    ASSERT_TRUE(game.Tick());
    const long allocations = test::StopCountingAllocations();
    if (frame > 1 && allocations > 0 && allocatingFrames++ == 0) {
      first = "frame " + std::to_string(frame) + " (" + Phase() +
              "): " + std::to_string(allocations) + " allocations";
    }
    explosionFrames += ExplosionActive;
    bannerFrames += LevelBreakActive;
  }
  EXPECT_EQ(allocatingFrames, 0) << "first: " << first;
  // The run went through everything a frame can draw and do.
  EXPECT_GT(explosionFrames, 100);
  EXPECT_GT(bannerFrames, 300);
  EXPECT_GE(Level, 5);
}

INSTANTIATE_TEST_SUITE_P(Depths, FrameAllocationTest, ::testing::Values(16, 24));

}  // namespace
}  // namespace vx
