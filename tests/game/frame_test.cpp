// The frame loop: start values, the intro, frames turned away, the level break and its banner.
#include <algorithm>

#include "game/playfield.h"
#include "game_fixture.h"

namespace vx {
namespace {

using test::GameTest;

// The first play frame: the jet where it starts, flying left; the first flock of three; no bomb.
TEST_F(GameTest, PlayStartsWithTheJetFlyingLeftFromFourHundredOverAFlockOfThree) {
  SkipIntro();
  game.Tick();
  EXPECT_TRUE(Shows(form().ImageList.PictureAt(kJetPicture), 400, 10));
  EXPECT_EQ(JetX, 395);
  for (int i = 0; i < kHenSlots; ++i) EXPECT_EQ(Hens[i].Alive, i < 3) << i;
  EXPECT_FALSE(BombActive);
  EXPECT_FALSE(LevelBreakActive);
}

TEST_F(GameTest, IntroLastsTwoHundredAndOneFrames) {
  Ticks(200);
  EXPECT_TRUE(IntroActive);
  EXPECT_EQ(PhaseTimer, 0);
  EXPECT_EQ(SunAngle, 0);
  EXPECT_EQ(game.Sound().musicStarts, 0);
  game.Tick();  // frame 201 ends the intro, starts the music and still shows the intro picture
  EXPECT_FALSE(IntroActive);
  EXPECT_EQ(game.Sound().musicStarts, 1);
  EXPECT_EQ(MusicChannel, 16);
  EXPECT_EQ(PhaseTimer, -1);
  EXPECT_EQ(SunAngle, 0);
  EXPECT_NE(Rgb(130 + 183, 10 + 300), 0xFFFFFFu) << "intro picture expected";
  game.Tick();  // frame 202: the first play frame draws the scenery
  EXPECT_EQ(SunAngle, 1);
  EXPECT_EQ(SeaX, 639);
  EXPECT_NE(Rgb(320, 470), 0xFFFFFFu) << "desert expected";
}

TEST_F(GameTest, CallsThatCannotDrawAdvanceNothing) {
  Ticks(150);  // inside the intro
  const std::string before = FormatGameState(" ");
  const long shown = game.Backend().presented;
  game.Backend().SetLost(true);
  Ticks(500);
  EXPECT_EQ(FormatGameState(" "), before);
  EXPECT_EQ(game.Backend().presented, shown);
  game.Backend().SetLost(false);
  Ticks(50);
  EXPECT_TRUE(IntroActive) << "the intro must not have been shortened";
  game.Tick();
  EXPECT_FALSE(IntroActive);
}

// Kills the whole flock with the next play frame, as a bomb would.
void KillFlockNextFrame() {
  for (int i = 1; i < HenCount; ++i) Hens[i].Alive = false;
  Hens[0] = THen{300, 360, 1, true, false};
  BombActive = true;
  BombX = 302 + 2;
  BombY = 395;  // falls to 400, inside the hen's rows
}

// The level's end where nothing else drawn is black near the banner: the last hen and its bomb
// at the left edge, the jet out of sight.
class BannerTest : public test::GameTest {
 protected:
  void EndLevelNextFrameAwayFromTheBanner() {
    KillFlockNextFrame();
    Hens[0].X = 10;
    BombX = 12;
    JetX = 2000;
  }
};

TEST_F(GameTest, LevelBreakShowsTheBannerForAHundredFramesThenBringsTheNextFlock) {
  SkipIntro();
  KillFlockNextFrame();
  game.Tick();  // frame 0 of the break: the kill, the banner already shows
  EXPECT_TRUE(LevelBreakActive);
  EXPECT_EQ(Level, 2);
  EXPECT_EQ(LevelBreakTimer, 100);
  for (int frame = 1; frame <= 99; ++frame) {
    game.Tick();
    ASSERT_TRUE(LevelBreakActive) << frame;
    ASSERT_EQ(LevelBreakTimer, 100 - frame);
  }
  EXPECT_EQ(HenCount, 3);
  game.Tick();  // frame 100 ends the break and spawns four hens
  EXPECT_FALSE(LevelBreakActive);
  EXPECT_EQ(HenCount, 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Hens[i].Alive);
}

// Black pixels of the banner's box (its 29-pixel cell from y 220, above the sea), where nothing
// else of these frames is black.
int BannerInk(TSurface& s) {
  int ink = 0;
  for (int y = 215; y < 249; ++y) {
    for (int x = 235; x < 450; ++x) ink += s.GetRGB(x, y) == 0 ? 1 : 0;
  }
  return ink;
}

int BannerRightEdge(TSurface& s) {
  int right = -1;
  for (int y = 215; y < 249; ++y) {
    for (int x = 235; x < 450; ++x) {
      if (s.GetRGB(x, y) == 0) right = std::max(right, x);
    }
  }
  return right;
}

TEST_F(BannerTest, ShowsOnlyInTheBreakAtItsPlace) {
  // Intro frames hold the intro picture on white and nothing else: no banner.
  const TPictureItem& uvod = form().ImageList.PictureAt(kIntroPicture);
  for (int i = 0; i < 201; ++i) {
    game.Tick();
    ASSERT_TRUE(ShowsOnly(uvod, 130, 10)) << "intro frame " << i + 1;
  }
  ClearFlock(3);  // hens out of the banner's box
  EndLevelNextFrameAwayFromTheBanner();
  game.Tick();
  const int ink = BannerInk(surface());
  EXPECT_GT(ink, 100);
  // Nothing of it left of x 240 or above y 220.
  for (int y = 200; y < 260; ++y) {
    for (int x = 200; x < 240; ++x) ASSERT_NE(Rgb(x, y), 0u) << x << "," << y;
  }
  for (int x = 240; x < 400; ++x) ASSERT_NE(Rgb(x, 219), 0u) << x;
  Ticks(99);
  EXPECT_GT(BannerInk(surface()), 100);
  game.Tick();
  EXPECT_EQ(BannerInk(surface()), 0);
}

TEST_F(BannerTest, LevelTenShowsTwoDigits) {
  SkipIntro();
  Level = 9;
  EndLevelNextFrameAwayFromTheBanner();
  game.Tick();
  const int twoDigits = BannerRightEdge(surface());
  Ticks(100);
  Level = 8;
  EndLevelNextFrameAwayFromTheBanner();
  game.Tick();
  EXPECT_EQ(Level, 9);
  EXPECT_GT(twoDigits, BannerRightEdge(surface()) + 8) << "\"LEVEL : 10\" has one more digit";
}

TEST_F(GameTest, FlockSizesFollowTheLevelAndStopAtTwenty) {
  struct Case {
    int levelBefore;  // the level being cleared
    int hens;         // the next flock
  };
  SkipIntro();
  for (const Case c : {Case{1, 4}, Case{2, 4}, Case{3, 5}, Case{9, 8}, Case{33, 20}, Case{35, 20},
                       Case{200, 20}}) {
    Level = c.levelBefore;
    KillFlockNextFrame();
    Ticks(101);
    EXPECT_EQ(HenCount, c.hens) << "after level " << c.levelBefore;
    EXPECT_FALSE(LevelBreakActive);
  }
}

}  // namespace
}  // namespace vx
