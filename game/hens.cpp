// The hen flock and the explosion; a bomb's hit test is in bomb.cpp.
#include "game/mainform.h"
#include "game/playfield.h"
#include "game/state.h"

namespace vx {

// Every pass over the flock takes the count as its low 16 bits, and never goes past the table.
int FlockSize() {
  const int count = static_cast<std::uint16_t>(HenCount);
  return count < kHenSlots ? count : kHenSlots;
}

void SpawnHens() {
  for (int i = 0; i < FlockSize(); ++i) {
    THen& hen = Hens[i];
    hen.X = Random(kFieldWidth);
    hen.Speed = Random(5) + 1 + Level / 3;
    hen.MovingRight = Random(50) >= 25;
    hen.Y = kGroundY;
    hen.Alive = true;
  }
}

bool AllHensDead() {
  for (int i = 0; i < FlockSize(); ++i) {
    if (Hens[i].Alive) return false;
  }
  return true;
}

void TMainForm::flusnitamslipky() {
  const TPictureItem& picture = ImageList.PictureAt(kHenPicture);
  for (int i = 0; i < FlockSize(); ++i) {
    THen& hen = Hens[i];
    if (!hen.Alive) continue;
    hen.X += hen.MovingRight ? hen.Speed : -hen.Speed;
    DrawPicture(DXDraw.Surface(), picture, hen.X, hen.Y, 0);
    // Left: turn as soon as the edge is crossed. Right: only once wholly past the screen.
    if (hen.X < 0) hen.MovingRight = true;
    if (hen.X > kFieldWidth) hen.MovingRight = false;
  }
}

void TMainForm::vybuch() {
  --PhaseTimer;
  TSurface& surface = DXDraw.Surface();
  const auto draw = [&](int stage) {
    DrawPicture(surface, ImageList.PictureAt(kExplosionPictures[stage]), ExplosionX, kExplosionY,
                0);
  };
  if (PhaseTimer < 7) draw(2);
  if (PhaseTimer > 6 && PhaseTimer < 16) draw(1);
  if (PhaseTimer > 15) draw(0);
  if (PhaseTimer < 1) ExplosionActive = false;
}

}  // namespace vx
