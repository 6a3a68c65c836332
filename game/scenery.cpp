// The scenery behind the action: the turning sun and the drifting sea.
#include "game/mainform.h"
#include "game/state.h"

namespace vx {

void TMainForm::namrdnislunce() {
  ++SunAngle;
  if (SunAngle > 255) SunAngle = 0;
  DrawPictureRotated(DXDraw.Surface(), ImageList.FindPicture("sun"), 90, 70, 169, 148, 0, 0.5, 0.5,
                     SunAngle);
}

void TMainForm::udelejmimore() {
  if (!SeaRising) {
    --SeaX;
  } else {
    ++SeaX;
  }
  if (SeaX < 0) SeaRising = true;
  if (SeaX > 640) SeaRising = false;
  const TPictureItem& sea = ImageList.FindPicture("more");
  DrawPicture(DXDraw.Surface(), sea, SeaX - 640, 250, 0);
  DrawPicture(DXDraw.Surface(), sea, SeaX, 250, 0);
}

}  // namespace vx
