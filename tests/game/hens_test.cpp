// The flock: spawning, walking and turning, the hit test and the explosion.
#include "game_fixture.h"

namespace vx {
namespace {

class HenTest : public test::GameTest {
 protected:
  void SetUp() override {
    SkipIntro();
    ClearFlock(1);
    JetX = 5000;  // out of sight
  }
  bool ShowsAt(int index, int x, int y) { return Shows(form().ImageList.PictureAt(index), x, y); }
};

TEST_F(HenTest, TurnsAtTheEdges) {
  struct Case {
    int x, speed;
    bool right;
    std::vector<int> path;  // X after each step
    std::vector<bool> headings;
  };
  const Case cases[] = {
      {2, 3, false, {-1, 2}, {true, true}},
      {3, 3, false, {0, -3, 0}, {false, true, true}},
      {638, 3, true, {641, 638}, {false, false}},
      {637, 3, true, {640, 643, 640, 637}, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    PlaceHen(0, c.x, c.speed, c.right);
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      form().flusnitamslipky();
      EXPECT_EQ(Hens[0].X, c.path[i]) << "from " << c.x << ", step " << i + 1;
      EXPECT_EQ(Hens[0].MovingRight, c.headings[i]) << "from " << c.x << ", step " << i + 1;
    }
  }
}

TEST_F(HenTest, HenIsDrawnWhereItMovedAndNotWhenDead) {
  PlaceHen(0, 300, 4, true);
  FillSurface(surface(), 0xFFFFFF);
  form().flusnitamslipky();
  EXPECT_TRUE(ShowsAt(5, 304, 360));
  Hens[0].Alive = false;
  FillSurface(surface(), 0xFFFFFF);
  form().flusnitamslipky();
  EXPECT_FALSE(ShowsAt(5, 304, 360));
  EXPECT_EQ(Hens[0].X, 304);
}

TEST_F(HenTest, HitBoxBounds) {
  struct Case {
    int bombX, bombY;
    bool hit;
    bool henAlive = true;
  };
  // Hen at X 200, Y 360, 91 x 96.
  const Case cases[] = {
      {200, 400, false}, {201, 400, true},   {290, 400, true},         {291, 400, false},
      {250, 284, false}, {250, 285, true},   {250, 455, true},         {250, 456, false},
      {250, 465, false}, {-111, 400, false}, {250, 400, false, false},  // a dead hen is not hit
                                                                        // again
  };
  for (const Case& c : cases) {
    PlaceHen(0, 200, 1, false);
    Hens[0].Alive = c.henAlive;
    BombActive = true;
    BombX = c.bombX;
    BombY = c.bombY;
    ExplosionActive = false;
    form().detnikolize();
    EXPECT_EQ(Hens[0].Alive, c.henAlive && !c.hit) << c.bombX << "," << c.bombY;
    EXPECT_EQ(!BombActive, c.hit) << c.bombX << "," << c.bombY;
    EXPECT_EQ(ExplosionActive, c.hit) << c.bombX << "," << c.bombY;
  }
}

TEST_F(HenTest, OneBombKillsEveryHenUnderItAndTheExplosionTakesTheHigherSlot) {
  HenCount = 3;
  PlaceHen(0, 200, 1, false);
  PlaceHen(1, 500, 1, false);  // not under the bomb
  PlaceHen(2, 230, 1, false);
  BombActive = true;
  BombX = 250;
  BombY = 400;
  form().detnikolize();
  EXPECT_FALSE(Hens[0].Alive);
  EXPECT_TRUE(Hens[1].Alive);
  EXPECT_FALSE(Hens[2].Alive);
  EXPECT_EQ(ExplosionX, 230);
  EXPECT_EQ(PhaseTimer, 22);
  EXPECT_EQ(game.Sound().hitPlays, 2);
}

TEST_F(HenTest, ExplosionShowsItsThreeStagesOverTwentyTwoFrames) {
  HenCount = 2;
  PlaceHen(0, 301, 1, false);  // walks to 300, where the bomb meets it
  PlaceHen(1, 600, 1, true);   // keeps the flock alive, away from the explosion
  BombActive = true;
  BombX = 320;
  BombY = 395;
  game.Tick();  // frame n: the kill, no explosion drawn yet
  ASSERT_FALSE(Hens[0].Alive);
  EXPECT_EQ(ExplosionX, 300);
  EXPECT_FALSE(ShowsAt(1, 300, 190));
  for (int frame = 1; frame <= 22; ++frame) {
    game.Tick();
    const int stage = frame <= 6 ? 1 : frame <= 15 ? 2 : 3;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(ShowsAt(k, 300, 190), k == stage) << "frame n+" << frame << ", stage " << k;
    }
    EXPECT_EQ(ExplosionActive, frame < 22);
  }
  game.Tick();
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(ShowsAt(k, 300, 190)) << "frame n+23";
}

TEST_F(HenTest, LastKillsExplosionPlaysOnInTheLevelBreak) {
  PlaceHen(0, 21, 1, false);  // left of the banner, which is drawn over the explosion
  BombActive = true;
  BombX = 40;
  BombY = 395;
  game.Tick();
  ASSERT_TRUE(LevelBreakActive);
  for (int frame = 1; frame <= 22; ++frame) {
    game.Tick();
    ASSERT_TRUE(LevelBreakActive);
    EXPECT_TRUE(ShowsAt(frame <= 6 ? 1 : frame <= 15 ? 2 : 3, 20, 190)) << frame;
  }
  EXPECT_FALSE(ExplosionActive);
}

// The walk, the hit test and the flock's end all visit the same slots.
TEST_F(HenTest, CountIsTakenAsItsLowSixteenBitsAndNeverPastTheTable) {
  struct Case {
    std::int32_t count;
    int visited;
  };
  for (const Case c : {Case{0, 0}, Case{65536 + 2, 2}, Case{-1, 20}, Case{25, 20}, Case{20, 20}}) {
    HenCount = c.count;
    for (int i = 0; i < kHenSlots; ++i) PlaceHen(i, 300, 1, true);
    form().flusnitamslipky();
    int moved = 0;
    for (const THen& hen : Hens) moved += hen.X == 301 ? 1 : 0;
    EXPECT_EQ(moved, c.visited) << c.count;
    EXPECT_EQ(AllHensDead(), c.visited == 0) << c.count;
    // A bomb over every hen kills each one it visits.
    BombActive = true;
    BombX = 350;
    BombY = 400;
    form().detnikolize();
    int killed = 0;
    for (const THen& hen : Hens) killed += hen.Alive ? 0 : 1;
    EXPECT_EQ(killed, c.visited) << c.count;
  }
}

// Over many seeds: every hen of the flock stands alive on the ground, somewhere across the
// screen, heading either way, at every speed from 1 to 5 plus a third of the level; slots past
// the flock stay empty; the same seed gives the same flock.
TEST(SpawnHens, FlockSpreadsOverTheFieldAtTheLevelsSpeeds) {
  struct Case {
    int level;
    int count;
    int minSpeed, maxSpeed;
  };
  for (const Case c : {Case{0, 3, 1, 5}, Case{1, 3, 1, 5}, Case{3, 4, 2, 6}, Case{6, 6, 3, 7}}) {
    Level = c.level;
    HenCount = c.count;
    int lowest = 99, highest = 0, right = 0, left = 0, leftmost = 640, rightmost = -1;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
      for (THen& hen : Hens) hen = THen{};
      RandSeed = seed;
      SpawnHens();
      for (int i = 0; i < kHenSlots; ++i) {
        const THen& hen = Hens[i];
        if (i >= c.count) {
          ASSERT_FALSE(hen.Alive);
          continue;
        }
        ASSERT_EQ(hen.Y, 360);
        ASSERT_TRUE(hen.Alive);
        leftmost = std::min(leftmost, hen.X);
        rightmost = std::max(rightmost, hen.X);
        lowest = std::min(lowest, hen.Speed);
        highest = std::max(highest, hen.Speed);
        (hen.MovingRight ? right : left) += 1;
      }
      const std::string flock = FormatGameState(" ");
      RandSeed = seed;
      SpawnHens();
      ASSERT_EQ(FormatGameState(" "), flock) << "seed " << seed;
    }
    EXPECT_GE(leftmost, 0) << "level " << c.level;
    EXPECT_LT(leftmost, 20) << "level " << c.level;
    EXPECT_LT(rightmost, 640) << "level " << c.level;
    EXPECT_GE(rightmost, 620) << "level " << c.level;
    EXPECT_EQ(lowest, c.minSpeed) << "level " << c.level;
    EXPECT_EQ(highest, c.maxSpeed) << "level " << c.level;
    EXPECT_GT(right, 0);
    EXPECT_GT(left, 0);
  }
  ResetGameState();
}

TEST(Random, StaysInRangeAndIsUniformEnough) {
  RandSeed = 1;
  int counts[5] = {};
  for (int i = 0; i < 50000; ++i) {
    const int r = Random(5);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 5);
    ++counts[r];
  }
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

}  // namespace
}  // namespace vx
