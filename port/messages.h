// The message layer's timing: short messages ("Paused", "Volume 70 %") shown over the picture at
// presentation, never in the game's frame, fading out after about two seconds. platform/ draws
// them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

inline constexpr std::uint64_t kMessageShownMs = 2000;
inline constexpr std::uint64_t kMessageFadeMs = 500;

class Overlay {
 public:
  // A message that fades out; it stands in front of a held one while it lasts.
  void Show(std::string text, std::uint64_t nowMs);
  // A message that stays until released ("Paused").
  void Hold(std::string text) { held_ = std::move(text); }
  void Release() { held_.clear(); }

  struct Look {
    std::string_view Text;  // empty: nothing shown
    int Alpha = 0;          // 0 to 255
  };
  Look At(std::uint64_t nowMs) const;
  // True while what is shown differs from one moment to the next (a message showing or fading),
  // so that a held picture must be presented again.
  bool Changing(std::uint64_t nowMs) const;

 private:
  std::string text_;
  std::uint64_t shownAt_ = 0;
  std::string held_;
};

}  // namespace vx
