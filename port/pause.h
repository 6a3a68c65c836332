// Pause: the frame clock stops, the picture shown is held under a "Paused" message, and the
// sound waits. A pause that focus loss made ends when the focus comes back; one the player made
// waits for the player.
#pragma once

#include "display/surface.h"

namespace vx {

class Pause {
 public:
  bool Paused() const { return paused_; }
  // The player's pause key.
  void Toggle(const TSurface& shown) { Set(!paused_, shown, false); }
  // Paused by the player (the menu opened), also where focus loss had paused it.
  void Hold(const TSurface& shown) { Set(true, shown, false); }
  // Another program took the focus (false) or gave it back (true); a pause that this did is
  // undone, one the player did is kept. False when nothing changed.
  bool FocusChanged(bool active, bool pauseOnFocusLoss, const TSurface& shown);
  // The frame shown when the game was paused.
  const TSurface& Held() const { return held_; }

 private:
  void Set(bool paused, const TSurface& shown, bool byFocus);
  bool paused_ = false;
  bool byFocus_ = false;
  TSurface held_;
};

}  // namespace vx
