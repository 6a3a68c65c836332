// The jet; the bomb it lets go is in bomb.cpp.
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

}  // namespace vx
