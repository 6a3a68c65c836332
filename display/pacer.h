// The pace of the frames: at most one a period (60 a second, or the display's refresh rate when
// lower), kept by the message loop, which sleeps until the next frame is due.
#pragma once

#include <algorithm>
#include <chrono>

namespace vx {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxFramesPerSecond = 60;

  // refreshRate in Hz; 0 when unknown.
  void SetRefreshRate(int refreshRate) {
    const int rate =
        refreshRate > 0 ? std::min(refreshRate, kMaxFramesPerSecond) : kMaxFramesPerSecond;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
  }
  Clock::duration Period() const { return period_; }

  // When the next frame may run.
  Clock::time_point NextFrame() const { return next_; }

  // A frame was shown at `now`. Deadlines are a period apart; a late frame moves them to now
  // instead of letting a burst of frames catch up, so no second ever holds more frames than
  // the rate allows (a display that waits for its own refresh, at 144 Hz, only makes a frame
  // late, never early).
  void FrameShown(Clock::time_point now) { next_ = std::max(next_ + period_, now); }

 private:
  Clock::duration period_ =
      std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / kMaxFramesPerSecond;
  Clock::time_point next_{};
};

}  // namespace vx
