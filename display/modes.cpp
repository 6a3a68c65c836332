// Full-screen mode choice by size alone.
#include "display/modes.h"

#include <cstdint>

namespace vx {
namespace {

int SmallestFitting(std::span<const DisplayMode> modes, int width, int height, bool sameRatio) {
  int best = -1;
  std::int64_t bestArea = 0;
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const DisplayMode& m = modes[i];
    if (m.Width < width || m.Height < height) continue;
    // Cross-multiplying compares the proportions exactly, with no division to round: for 640x480,
    // 1280x960 passes because 1280 * 480 = 960 * 640 = 614400.
    if (sameRatio &&
        static_cast<std::int64_t>(m.Width) * height != static_cast<std::int64_t>(m.Height) * width)
      continue;
    const std::int64_t area = static_cast<std::int64_t>(m.Width) * m.Height;
    // Strictly less, so among equal areas the first listed stays, whatever its refresh rate.
    if (best < 0 || area < bestArea) {
      best = static_cast<int>(i);
      bestArea = area;
    }
  }
  return best;
}

}  // namespace

int ChooseDisplayMode(std::span<const DisplayMode> modes, int width, int height) {
  for (std::size_t i = 0; i < modes.size(); ++i)
    if (modes[i].Width == width && modes[i].Height == height) return static_cast<int>(i);
  const int sameRatio = SmallestFitting(modes, width, height, true);
  // Proportions outrank area: for 640x480, a listed 1280x960 is taken over the smaller 1280x720,
  // which can win only in the second search.
  return sameRatio >= 0 ? sameRatio : SmallestFitting(modes, width, height, false);
}
}  // namespace vx
