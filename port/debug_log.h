// With VONDRELIX_DEBUG=1, a line on standard error for each thing the player did, with what the
// headless runner needs to make the frame again (frame, seed, depth).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vx {

struct DebugState {
  long long Frame = 0;
  std::uint32_t Seed = 0;
  int Depth = 0;
  bool Paused = false;
  std::string Sound;  // the mixer's state, or "off"
};

class DebugLog {
 public:
  DebugLog();
  bool On() const { return on_; }
  void Line(const std::string& what, const DebugState& state) const;

 private:
  bool on_ = false;
};

// The seed to start with: one already fixed, else the clock's as the game itself would take it
// (the milliseconds since midnight, UTC), chosen here so that the run's replay can hold it.
std::optional<std::uint32_t> StartSeed(std::optional<std::uint32_t> fixed, const DebugLog& log);

}  // namespace vx
