// The one host of the game: the main window over a display backend, a real window (or none) and a
// sound engine, run frame after frame through its frame clock. The SDL program, the browser page
// and the headless runner each make one and differ only in the parts they hand it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/dxdraw.h"
#include "display/form.h"
#include "sound/engine.h"

namespace vx {

class TMainForm;

struct HostParts {
  DisplayBackend& Display;
  SoundEngine& Sound;
  // The real window; null when headless.
  FormWindow* Window = nullptr;
  // Shows a sound failure's warning; unset: the text goes to standard error.
  std::function<void(const std::string&)> ShowWarning;
};

struct HostOptions {
  // Start in a window rather than full screen (--window).
  bool Window = false;
  // The frame surface's bit count instead of start-up's (the runner's --depth).
  std::optional<int> Depth;
  // The bit counts the odd and even display switches give (a replay's) instead of their own.
  std::optional<std::array<int, 2>> SwitchDepths;
  // A fixed random seed instead of the clock's.
  std::optional<std::uint32_t> Seed;
  // The plain arguments the game reads its sound driver index from.
  std::vector<std::string> Arguments;
  // False where a frame shows only once the pass that drew it has returned (a browser): the font
  // is then made at the start of the pass after the first frame, not inside its flip.
  bool GlyphsInFlip = true;
};

class GameHost {
 public:
  GameHost(const HostParts& parts, const HostOptions& options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  // Creates the main window (its FormCreate runs inside) and brings the surface up, unless
  // start-up asked to close. False once closing.
  bool Start();
  // A key press between frames, as the window delivers it.
  void Press(std::uint16_t key, TShiftState shift);
  // Another program took the focus (false) or gave it back (true).
  void SetActive(bool active);
  // The system's close.
  void Close();
  // One pass of the frame clock at nowMs, a monotonic clock in milliseconds. False once closing.
  bool Tick(std::uint64_t nowMs);
  // Whether a frame was shown since the last call.
  bool TakeShown();
  bool Closing() const;
  // Runs the close handler and takes the window down (once); the exit status: 0, or 1 when a
  // sound failure ended the program.
  int Finish();

  TMainForm& Form() { return *form_; }
  // The game frames run so far (a pass that could not draw is none).
  long long Frames() const;

 private:
  class Boxes;
  HostParts parts_;
  HostOptions options_;
  std::unique_ptr<Boxes> boxes_;
  std::unique_ptr<TMainForm> form_;
  bool active_ = false;
  bool finished_ = false;
};

}  // namespace vx
