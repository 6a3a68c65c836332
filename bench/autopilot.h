// A player for headless runs: steers the jet toward the flock and drops a bomb whenever it would
// land on a hen, so that a long run passes through hits, explosions, level breaks with their
// banner and new flocks, as a real game does.
#pragma once

#include "game/state.h"
#include "tools/headless.h"

namespace vx::bench {

class Autopilot {
 public:
  // The keys a player would press between two frames.
  void Play(HeadlessGame& game) {
    if (IntroActive || LevelBreakActive) return;
    const int target = Target();
    if (target < 0) return;
    if (!BombActive && WouldHit(JetX + kJetWidth / 2)) Press(game, VK_SPACE);
    const int centre = JetX + kJetWidth / 2;
    const int henCentre = Hens[target].X + kHenWidth / 2;
    if (centre < henCentre && !JetHeading) Press(game, VK_RIGHT);
    if (centre > henCentre && JetHeading) Press(game, VK_LEFT);
  }

  long Presses() const { return presses_; }

 private:
  static constexpr int kJetWidth = 221;
  static constexpr int kHenWidth = 91;
  static constexpr int kDropY = 60;
  static constexpr int kBombSpeed = 5;
  static constexpr int kHitTop = 360 - 76;     // the bomb's top must pass below this row
  static constexpr int kHitBottom = 360 + 96;  // and stay above this one

  static int Target() {
    for (int i = 0; i < HenCount && i < kHenSlots; ++i)
      if (Hens[i].Alive) return i;
    return -1;
  }

  // Follows every live hen as the hen step moves it, for the frames in which a bomb dropped now
  // is low enough to hit.
  static bool WouldHit(int bombX) {
    for (int i = 0; i < HenCount && i < kHenSlots; ++i) {
      THen hen = Hens[i];
      if (!hen.Alive) continue;
      for (int frame = 1; kDropY + kBombSpeed * frame < kHitBottom; ++frame) {
        hen.X += hen.MovingRight ? hen.Speed : -hen.Speed;
        if (hen.X < 0) hen.MovingRight = true;
        if (hen.X > 640) hen.MovingRight = false;
        const int bombY = kDropY + kBombSpeed * frame;
        if (bombY > kHitTop && bombX > hen.X && bombX < hen.X + kHenWidth) return true;
      }
    }
    return false;
  }

  void Press(HeadlessGame& game, std::uint16_t key) {
    game.Press(key);
    ++presses_;
  }

  long presses_ = 0;
};

}  // namespace vx::bench
