// The scenery behind the action: the turning sun and the drifting sea.
#include "game/mainform.h"
#include "game/playfield.h"
#include "game/state.h"

namespace vx {

void TMainForm::namrdnislunce() {
  ++SunAngle;
  if (SunAngle > 255) SunAngle = 0;
  DrawPictureRotated(DXDraw.Surface(), ImageList.PictureAt(kSunPicture), kSunX, kSunY, kSunWidth,
                     kSunHeight, 0, 0.5, 0.5, SunAngle);
}

void TMainForm::udelejmimore() {
  if (!SeaRising) {
    --SeaX;
  } else {
    ++SeaX;
  }
  if (SeaX < 0) SeaRising = true;
  if (SeaX > kFieldWidth) SeaRising = false;
  const TPictureItem& sea = ImageList.PictureAt(kSeaPicture);
  DrawPicture(DXDraw.Surface(), sea, SeaX - kFieldWidth, kSeaY, 0);
  DrawPicture(DXDraw.Surface(), sea, SeaX, kSeaY, 0);
}

}  // namespace vx
