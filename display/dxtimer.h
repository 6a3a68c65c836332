// The frame clock: ticks from the message loop's idle processing while enabled.
#pragma once

#include <cstdint>
#include <functional>

namespace vx {

class TObject;

class TDXTimer {
 public:
  std::function<void(TObject* sender, std::int32_t lagCount)> OnTimer;
  std::function<void(TObject* sender)> OnActivate;
  std::function<void(TObject* sender)> OnDeactivate;

  bool Enabled() const { return enabled_; }
  // Enabling a stopped clock restarts its elapsed-time count; setting the same value does nothing.
  void SetEnabled(bool enabled);
  // One idle tick: calls OnTimer when enabled, with the whole milliseconds since the last tick
  // (at least 1). nowMs is a monotonic clock.
  void Tick(std::uint64_t nowMs);

 private:
  bool enabled_ = true;
  bool restart_ = true;
  std::uint64_t lastMs_ = 0;
};

}  // namespace vx
