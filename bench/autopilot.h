// A player for headless runs: steers the jet toward the flock and drops a bomb whenever it would
// land on a hen, so that a long run passes through hits, explosions, level breaks with their
// banner and new flocks, as a real game does.
#pragma once

#include "game/playfield.h"
#include "game/state.h"
#include "platform/headless/headless.h"

namespace vx::bench {

class Autopilot {
 public:
  // The keys a player would press between two frames.
  void Play(HeadlessGame& game) {
    if (IntroActive || LevelBreakActive) return;
    const int target = Target();
    if (target < 0) return;
    const TPictureItem& hen = game.Form().ImageList.PictureAt(kHenPicture);
    const int centre = JetX + PictureWidth(game.Form().ImageList.PictureAt(kJetPicture)) / 2;
    if (!BombActive && WouldHit(centre, PictureWidth(hen), PictureHeight(hen))) {
      Press(game, VK_SPACE);
    }
    const int henCentre = Hens[target].X + PictureWidth(hen) / 2;
    if (centre < henCentre && !JetHeading) Press(game, VK_RIGHT);
    if (centre > henCentre && JetHeading) Press(game, VK_LEFT);
  }

  long Presses() const { return presses_; }

 private:
  static int Target() {
    for (int i = 0; i < HenCount && i < kHenSlots; ++i)
      if (Hens[i].Alive) return i;
    return -1;
  }

  // Follows every live hen as the hen step moves it, for the frames in which a bomb dropped now
  // is low enough to hit.
  static bool WouldHit(int bombX, int henWidth, int henHeight) {
    for (int i = 0; i < HenCount && i < kHenSlots; ++i) {
      THen hen = Hens[i];
      if (!hen.Alive) continue;
      for (int bombY = kBombReleaseY + kBombSpeed; bombY < hen.Y + henHeight; bombY += kBombSpeed) {
        hen.X += hen.MovingRight ? hen.Speed : -hen.Speed;
        if (hen.X < 0) hen.MovingRight = true;
        if (hen.X > kFieldWidth) hen.MovingRight = false;
        if (BombHitsHen(bombX, bombY, hen.X, hen.Y, henWidth, henHeight)) return true;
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
