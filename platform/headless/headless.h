// The real game run without a window: the main window over a display in memory, silent sound,
// a fixed seed. The headless runner, the soak and the end-to-end tests drive the game this way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/host.h"
#include "game/mainform.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/silent_sound.h"
#include "port/replay.h"

namespace vx {

class HeadlessGame {
 public:
  // Runs start-up with the given seed; depth is the frame surface's bit count (16 or 24), and
  // switchDepths the odd and even display switches' (a replay's SwitchDepths).
  HeadlessGame(std::uint32_t seed, int depth = 16,
               std::array<int, 2> switchDepths = kVersion1SwitchDepths);
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  TMainForm& Form() { return host_.Form(); }
  HeadlessBackend& Backend() { return backend_; }
  SilentSoundEngine& Sound() { return sound_; }
  TSurface& Surface() { return Form().DXDraw.Surface(); }

  // A key press between frames, as the window delivers it.
  void Press(std::uint16_t key, TShiftState shift = 0);
  // One pass of the frame clock, each a millisecond after the last. False once the window has
  // closed.
  bool Tick();
  bool Closed() const { return host_.Closing(); }

 private:
  void CloseIfAsked();
  // The pictures are decoded as the main window is made: the decoder comes first.
  struct Drawing {
    Drawing();
  } drawing_;
  HeadlessBackend backend_;
  SilentSoundEngine sound_;
  GameHost host_;
  std::uint64_t clockMs_ = 0;
};

}  // namespace vx
