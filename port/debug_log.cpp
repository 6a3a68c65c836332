// The debug log's lines.
#include "port/debug_log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vx {

// The variable is read once, here, so setting it later changes nothing for this log. Only its
// first character counts: "10" turns it on too.
DebugLog::DebugLog() {
  const char* debug = std::getenv("VONDRELIX_DEBUG");
  on_ = debug != nullptr && *debug == '1';
}

void DebugLog::Line(const std::string& what, const DebugState& state) const {
  if (!on_) return;
  std::fprintf(stderr, "vondrelix: %s frame=%lld seed=%u depth=%d paused=%d sound: %s\n",
               what.c_str(), state.Frame, state.Seed, state.Depth, state.Paused ? 1 : 0,
               state.Sound.c_str());
}

std::optional<std::uint32_t> StartSeed(std::optional<std::uint32_t> fixed, const DebugLog&) {
  // Presence is tested, not value, so a fixed seed of 0 is kept.
  if (fixed) return fixed;
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  // 90,000,000 ms gives 3,600,000, which is 01:00.
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(now).count() % 86'400'000);
}

}  // namespace vx
