// The pause's rules.
#include "port/pause.h"

namespace vx {

void Pause::Set(bool paused, const TSurface& shown, bool byFocus) {
  // Assigned before the early return, so that Hold during a pause that focus loss made turns it
  // into the player's, and FocusChanged then leaves it in place.
  byFocus_ = paused && byFocus;
  if (paused == paused_) return;
  paused_ = paused;
  if (paused)
    held_ = shown;
  else
    held_.Destroy();
}

bool Pause::FocusChanged(bool active, bool pauseOnFocusLoss, const TSurface& shown) {
  if (!active && !paused_ && pauseOnFocusLoss) {
    Set(true, shown, true);
    return true;
  }
  if (active && byFocus_) {
    Set(false, shown, false);
    return true;
  }
  return false;
}

}  // namespace vx
