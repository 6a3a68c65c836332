// Puts a silent engine in place for the life of a test, with the sound state as at start.
#pragma once

#include "game/sound_steps.h"
#include "sound/silent_engine.h"

namespace vx {

// Puts a silent engine in place for the life of a test, with the sound state as at start.
class SilentSound {
 public:
  SilentSound() {
    ResetSoundState();
    SetSoundEngine(&engine_);
  }
  ~SilentSound() {
    SetSoundEngine(nullptr);
    ResetSoundState();
  }
  SilentSound(const SilentSound&) = delete;
  SilentSound& operator=(const SilentSound&) = delete;
  SilentSoundEngine& Engine() { return engine_; }

 private:
  SilentSoundEngine engine_;
};

}  // namespace vx
