// The frame clock's ticks.
#include "display/dxtimer.h"

namespace vx {

void TDXTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // The elapsed-time count starts again at the first tick after re-enabling.
  if (enabled) restart_ = true;
}

void TDXTimer::Tick(std::uint64_t nowMs) {
  if (!enabled_) return;
  if (restart_) {
    restart_ = false;
    lastMs_ = nowMs;
  }
  const std::uint64_t elapsed = nowMs > lastMs_ ? nowMs - lastMs_ : 0;
  lastMs_ = nowMs;
  const std::int32_t lagCount =
      elapsed < 1 ? 1 : (elapsed > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(elapsed));
  if (OnTimer) OnTimer(nullptr, lagCount);
}

}  // namespace vx
