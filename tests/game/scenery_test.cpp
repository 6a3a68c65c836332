// The turning sun and the drifting sea, across levels and breaks.
#include "game_fixture.h"

namespace vx {
namespace {

class SceneryTest : public test::GameTest {
 protected:
  void SetUp() override {
    SkipIntro();
    ClearFlock(1);
    PlaceHen(0, 100, 1, true);
    JetX = 5000;
  }
};

TEST_F(SceneryTest, SunAngleRunsOneToTwoFiftyFiveThenWraps) {
  game.Tick();
  EXPECT_EQ(SunAngle, 1);
  SunAngle = 254;
  game.Tick();
  EXPECT_EQ(SunAngle, 255);
  game.Tick();
  EXPECT_EQ(SunAngle, 0);
  game.Tick();
  EXPECT_EQ(SunAngle, 1);
}

TEST_F(SceneryTest, SeaSwingsBetweenMinusOneAndSixFortyOne) {
  struct Row {
    int frame;  // scenery frame, from 1
    int seaX;
    bool rising;
  };
  const Row rows[] = {{1, 639, false},    {640, 0, false},   {641, -1, true},
                      {642, 0, true},     {1282, 640, true}, {1283, 641, false},
                      {1284, 640, false}, {1285, 639, false}};
  int frame = 0;
  for (const Row& row : rows) {
    while (frame < row.frame) {
      Hens[0].Alive = true;  // keep play going
      game.Tick();
      ++frame;
    }
    EXPECT_EQ(SeaX, row.seaX) << "frame " << row.frame;
    EXPECT_EQ(SeaRising, row.rising) << "frame " << row.frame;
  }
}

TEST_F(SceneryTest, SeaLeavesOneColumnEmptyAtEachTurn) {
  // Columns of the sea's rows that hold some sea colour.
  auto seaIn = [&](int x) {
    for (int y = 256; y < 290; ++y) {
      if (Rgb(x, y) != 0xFFFFFFu) return true;
    }
    return false;
  };
  SeaX = 0;
  SeaRising = false;
  game.Tick();  // drawn at -1
  EXPECT_FALSE(seaIn(639));
  EXPECT_TRUE(seaIn(638));
  SeaX = 640;
  SeaRising = true;
  game.Tick();  // drawn at 641
  EXPECT_FALSE(seaIn(0));
  EXPECT_TRUE(seaIn(1));
}

TEST_F(SceneryTest, LevelBreakDoesNotResetTheScenery) {
  Ticks(10);
  Hens[0].Alive = false;
  game.Tick();
  ASSERT_TRUE(LevelBreakActive);
  const int angle = SunAngle, sea = SeaX;
  Ticks(100);
  EXPECT_FALSE(LevelBreakActive);
  EXPECT_EQ(SunAngle, angle + 100);
  EXPECT_EQ(SeaX, sea - 100);
}

// Stacking order: scenery, hens, explosion, bomb, jet, seen where they overlap.
TEST_F(SceneryTest, LaterStepsCoverEarlierOnes) {
  // The jet over the sun and the bomb; a hen over the desert; the explosion over the hen.
  JetX = 40;
  JetHeading = true;
  BombActive = true;
  BombX = 100;
  BombY = 55;
  game.Tick();
  EXPECT_TRUE(Shows(form().ImageList.FindPicture("jet"), 40, 10));
  // The explosion drawn over the hen: a kill at 100 shows buum1 over the walking hen's place.
  HenCount = 2;
  PlaceHen(1, 60, 1, true);  // walks under the coming explosion, stays alive
  Hens[0] = THen{101, 360, 1, true, false};
  Hens[0].Alive = true;
  Hens[0].MovingRight = false;
  BombActive = true;
  BombX = 120;
  BombY = 395;
  JetX = 5000;
  game.Tick();
  ASSERT_TRUE(ExplosionActive);
  game.Tick();
  EXPECT_TRUE(Shows(form().ImageList.PictureAt(1), ExplosionX, 190));
}

}  // namespace
}  // namespace vx
