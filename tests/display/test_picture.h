// A small synthetic picture for the drawing tests: every pixel a colour that tells where it
// came from, white where the caller wants holes.
#pragma once

#include <functional>

#include "display/sprites.h"

namespace vx::test {

// Palette: 0 white, 1..255 distinct colours. index(x, y) chooses each pixel's entry.
inline TPictureItem MakePicture(int width, int height,
                                const std::function<std::uint8_t(int, int)>& index) {
  TPictureItem item;
  item.Name = "test";
  item.Picture.Width = width;
  item.Picture.Height = height;
  item.Picture.Palette[0] = TRGBQuad{255, 255, 255, 0};
  for (int i = 1; i < 256; ++i) {
    // Colours far apart, so that a 5-6-5 surface keeps them distinct.
    item.Picture.Palette[i] = TRGBQuad{static_cast<std::uint8_t>((i * 8) & 0xF8),
                                       static_cast<std::uint8_t>((i / 32) * 32),
                                       static_cast<std::uint8_t>(i < 128 ? 0 : 64), 0};
  }
  item.Picture.Indices.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) item.Picture.Indices[y * width + x] = index(x, y);
  }
  return item;
}

inline std::uint32_t SourceValue(const TPictureItem& item, const TSurface& surface, int x, int y) {
  const TRGBQuad& e = item.Picture.Palette[item.Picture.Indices[y * item.Picture.Width + x]];
  return surface.MapColor(e.Red, e.Green, e.Blue);
}

}  // namespace vx::test
