// The message layer's timing.
#include "port/messages.h"

namespace vx {

void Overlay::Show(std::string text, std::uint64_t nowMs) {
  text_ = std::move(text);
  shownAt_ = nowMs;
}

Overlay::Look Overlay::At(std::uint64_t nowMs) const {
  const std::uint64_t age = nowMs - shownAt_;
  if (!text_.empty() && age < kMessageShownMs + kMessageFadeMs) {
    const std::uint64_t fading = age > kMessageShownMs ? age - kMessageShownMs : 0;
    return {text_, static_cast<int>(255 - 255 * fading / kMessageFadeMs)};
  }
  if (!held_.empty()) return {held_, 255};
  return {};
}

bool Overlay::Changing(std::uint64_t nowMs) const {
  return !text_.empty() && nowMs - shownAt_ <= kMessageShownMs + kMessageFadeMs;
}

}  // namespace vx
