// The jet and the bomb.
#include "game/mainform.h"
#include "game/playfield.h"
#include "game/state.h"

namespace vx {

void TMainForm::obsluzletadlo() {
  // Drawn before it moves: a frame shows where the previous frame left the jet.
  DrawPicture(DXDraw.Surface(), ImageList.PictureAt(kJetPicture), JetX, kJetY, 0);
  if (!JetHeading) JetX -= kJetSpeed;
  if (JetHeading) JetX += kJetSpeed;
  if (JetX < -PictureWidth(ImageList.PictureAt(kJetPicture))) JetX = kFieldWidth;
  if (JetX > kFieldWidth) JetX = -PictureWidth(ImageList.PictureAt(kJetPicture));
}

void TMainForm::obsluzbombu() {
  if (!BombActive) return;
  BombY += kBombSpeed;
  DrawPicture(DXDraw.Surface(), ImageList.PictureAt(kBombPicture), BombX, BombY, 0);
  if (BombY > kBombEndY) BombActive = false;
  // The hit test runs also in the frame in which the bomb has just ended.
  detnikolize();
}

}  // namespace vx
