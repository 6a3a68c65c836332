// The jet's flight and wrap, and the bomb's release, fall and end.
#include "game_fixture.h"

namespace vx {
namespace {

class JetTest : public test::GameTest {
 protected:
  void SetUp() override {
    SkipIntro();
    ClearFlock(0);
  }
  // Runs the jet step on a white surface and checks it drew the jet at x and nothing else.
  void StepAndExpectDrawnAt(int x) {
    FillSurface(surface(), 0xFFFFFF);
    form().obsluzletadlo();
    EXPECT_TRUE(ShowsOnly(form().ImageList.FindPicture("jet"), x, 10)) << "jet expected at " << x;
  }
};

TEST_F(JetTest, FliesLeftFromTheStartAndWrapsToTheRight) {
  EXPECT_EQ(JetX, 400);
  StepAndExpectDrawnAt(400);
  EXPECT_EQ(JetX, 395);
  JetX = -220;
  StepAndExpectDrawnAt(-220);  // only its rightmost column shows
  EXPECT_EQ(JetX, 640);
  StepAndExpectDrawnAt(640);  // wholly hidden
  EXPECT_EQ(JetX, 635);
}

TEST_F(JetTest, WrapRows) {
  struct Case {
    int x;
    bool right;
    int after;
  };
  const Case cases[] = {
      {-216, false, -221},  // exactly -221: not wrapped
      {-221, false, 640},  {-220, false, 640}, {-215, false, -220},
      {635, true, 640},  // exactly 640: not wrapped
      {640, true, -221},   {639, true, -221},  {634, true, 639},
      {640, false, 635},   {-221, true, -216},
  };
  for (const Case& c : cases) {
    JetX = c.x;
    JetHeading = c.right;
    form().obsluzletadlo();
    EXPECT_EQ(JetX, c.after) << "from " << c.x << (c.right ? " right" : " left");
  }
}

TEST_F(JetTest, TurningDrawsWhereItStoodThenMovesTheOtherWay) {
  form().obsluzletadlo();
  EXPECT_EQ(JetX, 395);
  game.Press(VK_RIGHT);
  StepAndExpectDrawnAt(395);
  EXPECT_EQ(JetX, 400);
  game.Press(VK_LEFT, ssShift | ssCtrl);
  StepAndExpectDrawnAt(400);
  EXPECT_EQ(JetX, 395);
}

TEST_F(JetTest, BombFallsEightyOneFramesInItsColumnThenEnds) {
  JetX = 400;
  game.Press(VK_SPACE);
  EXPECT_TRUE(BombActive);
  EXPECT_EQ(BombX, 510);
  EXPECT_EQ(BombY, 60);
  int drawn = 0;
  while (BombActive) {
    JetHeading = !JetHeading;  // steering does not move a falling bomb
    form().obsluzletadlo();
    form().obsluzbombu();
    ++drawn;
    ASSERT_EQ(BombX, 510);
    ASSERT_EQ(BombY, 60 + 5 * drawn);
  }
  EXPECT_EQ(drawn, 81);
  EXPECT_EQ(BombY, 465);
  form().obsluzbombu();
  EXPECT_EQ(BombY, 465) << "an ended bomb does not move";
}

TEST_F(JetTest, HitTestStillRunsInTheBombsLastFrame) {
  BombActive = true;
  BombX = 100;
  BombY = 460;
  HenCount = 1;
  Hens[0] = THen{50, 400, 1, true, false};  // lower than any real hen, so 465 touches it
  form().obsluzbombu();
  EXPECT_FALSE(BombActive);
  EXPECT_FALSE(Hens[0].Alive);
  EXPECT_TRUE(ExplosionActive);
}

TEST_F(JetTest, SpaceIsIgnoredWhileABombFalls) {
  JetX = 400;
  game.Press(VK_SPACE);
  form().obsluzbombu();
  JetX = 100;
  game.Press(VK_SPACE, ssAlt);
  EXPECT_EQ(BombX, 510);
  EXPECT_EQ(BombY, 65);
  BombActive = false;
  game.Press(VK_SPACE, ssShift);
  EXPECT_EQ(BombX, 210);
  EXPECT_EQ(BombY, 60);
}

TEST_F(JetTest, BombFromAJetOffTheScreenFallsAllTheSame) {
  JetX = -221;
  game.Press(VK_SPACE);
  EXPECT_EQ(BombX, -111);
  int frames = 0;
  while (BombActive) {
    form().obsluzbombu();
    ++frames;
  }
  EXPECT_EQ(frames, 81);
}

// A bomb armed outside play waits at 60 and starts to fall in the first play frame.
TEST(BombOutsidePlay, WaitsDuringTheIntroAndTheLevelBreak) {
  HeadlessGame game(7);
  game.Tick();
  game.Press(VK_SPACE);
  EXPECT_EQ(BombX, 510);
  for (int i = 0; i < 200; ++i) game.Tick();
  EXPECT_EQ(BombY, 60);
  EXPECT_FALSE(IntroActive);
  game.Tick();
  EXPECT_EQ(BombY, 65);

  BombActive = false;
  LevelBreakActive = true;
  LevelBreakTimer = 50;
  game.Press(VK_SPACE);
  for (int i = 0; i < 49; ++i) game.Tick();
  EXPECT_TRUE(LevelBreakActive);
  EXPECT_EQ(BombY, 60);
  game.Tick();  // the break's last frame
  EXPECT_EQ(BombY, 60);
  game.Tick();
  EXPECT_EQ(BombY, 65);
}

}  // namespace
}  // namespace vx
