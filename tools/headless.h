// The real game run without a window: the main window over a display in memory, silent sound,
// a fixed seed. The headless runner, the soak and the end-to-end tests drive the game this way.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "game/mainform.h"
#include "tools/headless_backend.h"
#include "tools/silent_sound.h"

namespace vx {

class HeadlessGame {
 public:
  // Runs start-up with the given seed; depth is the frame surface's bit count (16 or 24).
  HeadlessGame(std::uint32_t seed, int depth = 16);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  TMainForm& Form() { return *form_; }
  HeadlessBackend& Backend() { return backend_; }
  SilentSoundEngine& Sound() { return sound_; }
  TSurface& Surface() { return form_->DXDraw.Surface(); }

  // A key press between frames, as the window delivers it.
  void Press(std::uint16_t key, TShiftState shift = 0);
  // One tick of the frame clock. False once the window has closed.
  bool Tick();
  bool Closed() const { return closed_; }

 private:
  void CloseIfAsked();
  HeadlessBackend backend_;
  SilentSoundEngine sound_;
  std::unique_ptr<TMainForm> form_;
  bool closed_ = false;
};

struct KeyEvent {
  long long Frame;  // handled after frame Frame - 1, before frame Frame
  std::uint16_t Key;
  TShiftState Shift;
};

// One event a line, "FRAME KEY"; blank lines and # comments allowed. Throws std::runtime_error
// naming the line of the first bad one.
std::vector<KeyEvent> ParseKeyScript(std::istream& in);

}  // namespace vx
