// The display failing under the game: buffers lost, or no full-screen mode to be had, in each
// phase that counts frames down. Every countdown must be held and resume where it stood.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include "game/state.h"
#include "platform/headless/headless.h"

namespace vx {
namespace {

constexpr std::uint32_t kSeed = 8;

class DisplayFaultTest : public ::testing::Test {
 public:
  DisplayFaultTest() : game(kSeed) {}

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) game.Tick();
  }

  // Leaves one still hen under the jet's centre, the rest of the flock dead, or (keepOthers)
  // still and far away; then drops a bomb, which kills the hen on its way down.
  void StartExplosion(bool keepOthers) {
    const std::int32_t bombX = JetX + PictureWidth(game.Form().ImageList.FindPicture("jet")) / 2;
    for (int i = 1; i < HenCount; ++i) Hens[i] = THen{0, 360, 0, keepOthers, true};
    Hens[0] = THen{bombX - 10, 360, 0, true, true};
    game.Press(VK_SPACE);
    for (int i = 0; i < 100 && !ExplosionActive; ++i) game.Tick();
    ASSERT_TRUE(ExplosionActive) << "the bomb should have hit";
  }

  HeadlessGame game;
};

// How to bring the game into the phase, and how many frames are left of its countdown.
struct PhaseCase {
  const char* Name;
  std::function<void(DisplayFaultTest&)> Reach;
  std::function<bool()> Running;
  std::function<int()> FramesLeft;
};

// How to take the display away and give it back.
struct FaultCase {
  const char* Name;
  std::function<void(HeadlessGame&)> Take;
  std::function<void(HeadlessGame&)> Give;
};

const PhaseCase kPhases[] = {
    {"intro", [](DisplayFaultTest& t) { t.Ticks(120); }, [] { return IntroActive; },
     [] { return PhaseTimer + 1; }},
    {"explosion",
     [](DisplayFaultTest& t) {
       t.Ticks(201);
       t.StartExplosion(/*keepOthers=*/true);
       t.Ticks(5);
     },
     [] { return ExplosionActive; }, [] { return PhaseTimer; }},
    {"level break",
     [](DisplayFaultTest& t) {
       t.Ticks(201);
       t.StartExplosion(/*keepOthers=*/false);
       ASSERT_TRUE(LevelBreakActive);
       t.Ticks(10);  // the last hit's explosion still runs: both countdowns are held
     },
     [] { return LevelBreakActive; }, [] { return LevelBreakTimer; }},
};

const FaultCase kFaults[] = {
    {"buffers lost", [](HeadlessGame& g) { g.Backend().SetLost(true); },
     [](HeadlessGame& g) { g.Backend().SetLost(false); }},
    // In a window, no full-screen mode: Alt+Enter fails and leaves the surface down; the next
    // Alt+Enter brings a window and the game back.
    {"full screen refused",
     [](HeadlessGame& g) {
       g.Press(VK_RETURN, ssAlt);
       g.Backend().MaxModeWidth = 0;
       g.Backend().MaxModeHeight = 0;
       g.Press(VK_RETURN, ssAlt);
       ASSERT_FALSE(g.Form().DXDraw.Initialized());
     },
     [](HeadlessGame& g) { g.Press(VK_RETURN, ssAlt); }},
};

class CountdownHeldTest : public DisplayFaultTest,
                          public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(CountdownHeldTest, WhileTheDisplayIsGoneAndResumesWhereItStood) {
  const PhaseCase& phase = kPhases[std::get<0>(GetParam())];
  const FaultCase& fault = kFaults[std::get<1>(GetParam())];
  phase.Reach(*this);
  ASSERT_TRUE(phase.Running());
  const int left = phase.FramesLeft();
  const bool exploding = ExplosionActive;
  const int explosionLeft = PhaseTimer;

  fault.Take(game);
  const std::string held = FormatGameState(" ");
  const long shown = game.Backend().presented;
  Ticks(400);
  ASSERT_EQ(FormatGameState(" "), held) << "a tick without a display changed the state";
  ASSERT_EQ(game.Backend().presented, shown);
  fault.Give(game);

  // Exactly the frames that were left, counted only from now on.
  for (int frame = 1; frame < left; ++frame) {
    game.Tick();
    ASSERT_TRUE(phase.Running()) << "ended early, frame " << frame << " of " << left;
    ASSERT_EQ(phase.FramesLeft(), left - frame);
    if (exploding && frame < explosionLeft) {
      ASSERT_EQ(PhaseTimer, explosionLeft - frame);
    }
  }
  game.Tick();
  EXPECT_FALSE(phase.Running()) << "should have ended after " << left << " frames";
}

INSTANTIATE_TEST_SUITE_P(
    PhasesAndFaults, CountdownHeldTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kPhases))),
                       ::testing::Range(0, static_cast<int>(std::size(kFaults)))),
    [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
      std::string name = std::string(kPhases[std::get<0>(info.param)].Name) + "_" +
                         kFaults[std::get<1>(info.param)].Name;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST_F(DisplayFaultTest, NoFullScreenModeShowsTheErrorAndTheKeysStillWork) {
  // The display has no full-screen mode at all when the window is shown.
  game.Backend().MaxModeWidth = 0;
  game.Backend().MaxModeHeight = 0;
  game.Backend().errors.clear();
  game.Form().DXDraw.Initialize();
  ASSERT_EQ(game.Backend().errors.size(), 1u);
  EXPECT_EQ(game.Backend().errors[0], "Display mode cannot be changed (640x480 16bit)");
  EXPECT_FALSE(game.Form().DXDraw.Initialized());
  const std::string before = FormatGameState(" ");
  Ticks(50);
  EXPECT_EQ(FormatGameState(" "), before) << "no frame may run without a display";

  // Alt+Enter brings a window, and frames run in it.
  game.Press(VK_RETURN, ssAlt);
  EXPECT_TRUE(game.Form().DXDraw.Initialized());
  EXPECT_EQ(game.Surface().Width(), 640);
  EXPECT_EQ(game.Surface().Height(), 481);
  const long shown = game.Backend().presented;
  Ticks(10);
  EXPECT_EQ(game.Backend().presented, shown + 10);
  EXPECT_EQ(PhaseTimer, 190);

  // Back to full screen asks for 24 bits and fails again; Alt+Enter once more gives the window.
  game.Press(VK_RETURN, ssAlt);
  ASSERT_EQ(game.Backend().errors.size(), 2u);
  EXPECT_EQ(game.Backend().errors[1], "Display mode cannot be changed (640x480 24bit)");
  EXPECT_FALSE(game.Form().DXDraw.Initialized());
  game.Press(VK_RETURN, ssAlt);
  EXPECT_TRUE(game.Form().DXDraw.Initialized());

  // And Escape closes from the error state.
  game.Press(VK_RETURN, ssAlt);
  ASSERT_FALSE(game.Form().DXDraw.Initialized());
  game.Press(VK_ESCAPE);
  EXPECT_TRUE(game.Closed());
  EXPECT_FALSE(game.Tick());
}

}  // namespace
}  // namespace vx
