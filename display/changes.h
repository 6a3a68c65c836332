// What changed in the picture since the last frame shown: a frame built from scratch still
// changes only a few per cent of its pixels, so only those tiles need scaling and sending.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "display/scaling.h"
#include "display/surface.h"

namespace vx {

class ChangeFinder {
 public:
  // The surface's own tiles, whose write stamps say which may have changed.
  static constexpr int kTileWidth = TSurface::kTileWidth;
  static constexpr int kTileHeight = TSurface::kTileHeight;

  // The next Find reports the whole picture (after the output was repainted or resized).
  void Reset() { valid_ = false; }

  // Compares the frame's top-left width x height picture with the copy kept of the last one,
  // keeps the new one and returns the changed tiles merged into rectangles: runs of changed
  // tiles along a band of tiles, and such runs of the same span in the bands below. Their union
  // is exactly the set of tiles holding a changed pixel (edge tiles clipped to the picture).
  // Given the same surface again, only the tiles it marked written since are compared.
  const std::vector<Rect>& Find(const TSurface& frame, int width, int height);

 private:
  void MarkBand(const TSurface& frame, int band, bool tracked, std::uint64_t since);
  void KeepChanged(const TSurface& frame);

  bool valid_ = false;
  std::uint64_t identity_ = 0, stamp_ = 0;  // the surface last seen, and its stamp then
  int width_ = 0, height_ = 0, bitCount_ = 0;
  int columns_ = 0, bands_ = 0;
  std::vector<std::uint8_t> previous_;      // the last picture, rows packed
  std::vector<std::uint8_t> changed_;       // one flag a tile
  std::vector<std::pair<int, int>> spans_;  // a band's runs of columns to compare
  std::vector<Rect> rects_;
};

}  // namespace vx
