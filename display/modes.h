// Choosing the full-screen display mode among those the display lists.
#pragma once

#include <span>

namespace vx {

struct DisplayMode {
  int Width = 0;
  int Height = 0;
  int RefreshRate = 0;  // Hz; 0 when unknown
};

// The index of the mode for a full-screen request of width x height, or -1 when no listed mode
// is at least that large. The exact size if listed (its first listing); else the smallest area
// at least as wide and as high, first among modes of the request's proportions, then among all.
// The depth is not matched: displays today list no 16-bit modes, so the requested bit count
// sets only the frame surface's pixel format.
int ChooseDisplayMode(std::span<const DisplayMode> modes, int width, int height);

}  // namespace vx
