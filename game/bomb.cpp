// A bomb's whole life: let go under the jet's centre, falling, and hitting a hen.
#include "game/mainform.h"
#include "game/playfield.h"
#include "game/sound_steps.h"
#include "game/state.h"

namespace vx {

void TMainForm::ReleaseBomb() {
  // One bomb at a time: Space does nothing while one is falling.
  if (BombActive) return;
  BombX = JetX + PictureWidth(ImageList.PictureAt(kJetPicture)) / 2;
  BombY = kBombReleaseY;
  BombActive = true;
}

void TMainForm::obsluzbombu() {
  if (!BombActive) return;
  BombY += kBombSpeed;
  DrawPicture(DXDraw.Surface(), ImageList.PictureAt(kBombPicture), BombX, BombY, 0);
  if (BombY > kBombEndY) BombActive = false;
  // The hit test runs also in the frame in which the bomb has just ended.
  detnikolize();
}

void TMainForm::detnikolize() {
  for (int i = 0; i < FlockSize(); ++i) {
    THen& hen = Hens[i];
    if (!hen.Alive) continue;
    const TPictureItem& picture = ImageList.PictureAt(kHenPicture);
    const std::int32_t w = PictureWidth(picture), h = PictureHeight(picture);
    if (BombHitsHen(BombX, BombY, hen.X, hen.Y, w, h)) {
      hen.Alive = false;
      BombActive = false;
      ExplosionActive = true;
      PhaseTimer = kExplosionFrames;
      ExplosionX = hen.X;
      PlayHitSound();
    }
  }
}

}  // namespace vx
