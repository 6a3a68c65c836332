// The text context's face and size rules, open to tests.
#pragma once

#include <string>

namespace vx {

// Character height in pixels for a size in points at 96 pixels per inch: 22 points give 29.
int FontPixelHeight(int points);

// The file of "MS Sans Serif" (normal weight) as fontconfig matches it, else DejaVu Sans.
std::string ChooseFontFace();

}  // namespace vx
