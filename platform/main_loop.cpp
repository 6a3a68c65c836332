// The desktop's message loop: passes of events and the frame clock, with a sleep until the next
// frame is due.
#include <SDL.h>

#include <thread>

#include "display/pacer.h"
#include "platform/application.h"
#include "platform/sdl_backend.h"

namespace vx {

// A frame shows as its flip presents it.
const bool kFrameShownAfterPass = false;

namespace {

// How long the loop waits for an event when no frame could be shown.
constexpr int kIdleWaitMs = 16;

}  // namespace

// Events, one tick of the frame clock, then the wait: until the next frame is due when one was
// shown, else until an event comes or a moment has passed (the display is down or lost).
void TApplication::RunMessageLoop() {
  FramePacer pacer;
  while (RunOnce()) {
    if (TakeShown()) {
      pacer.SetRefreshRate(backend_->RefreshRate());
      pacer.FrameShown(FramePacer::Clock::now());
      std::this_thread::sleep_until(pacer.NextFrame());
    } else {
      SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
    }
  }
}

}  // namespace vx
