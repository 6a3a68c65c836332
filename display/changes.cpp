// Changed tiles of the picture against the last frame shown.
#include "display/changes.h"

#include <algorithm>
#include <cstring>

namespace vx {
namespace {

// A tile's row against its old copy, eight bytes at a time and inline: a library call for each
// of the many small tiles costs more than the comparison.
bool TileDiffers(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes) {
  std::uint64_t differ = 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    differ |= x ^ y;
  }
  for (; i < bytes; ++i) differ |= a[i] ^ b[i];
  return differ != 0;
}

}  // namespace

void ChangeFinder::MarkBand(const TSurface& frame, int band, bool tracked, std::uint64_t since) {
  const std::size_t bytes = static_cast<std::size_t>(frame.BytesPerPixel());
  const std::size_t rowBytes = bytes * static_cast<std::size_t>(width_);
  const std::size_t tileBytes = bytes * kTileWidth;
  std::uint8_t* flags = changed_.data() + static_cast<std::size_t>(band) * columns_;
  const int y1 = std::min(height_, (band + 1) * kTileHeight);
  // The runs of tiles that may have changed: all of them, or those written since the last look.
  spans_.clear();
  if (tracked)
    frame.ForEachWrittenRun(band, since, columns_, [&](int first, int end) {
      spans_.push_back({first, end});
    });
  else
    spans_.push_back({0, columns_});
  if (spans_.empty()) return;
  for (int y = band * kTileHeight; y < y1; ++y) {
    const std::uint8_t* now = frame.Row(y);
    const std::uint8_t* before = previous_.data() + static_cast<std::size_t>(y) * rowBytes;
    for (const auto& [first, end] : spans_) {
      const std::size_t from = static_cast<std::size_t>(first) * tileBytes;
      const std::size_t to = std::min(rowBytes, static_cast<std::size_t>(end) * tileBytes);
      // Most rows are unchanged, and one comparison of the whole span says so.
      if (std::memcmp(now + from, before + from, to - from) == 0) continue;
      for (int c = first; c < end; ++c) {
        if (flags[c] != 0) continue;
        const std::size_t at = static_cast<std::size_t>(c) * tileBytes;
        flags[c] = TileDiffers(now + at, before + at, std::min(tileBytes, rowBytes - at));
      }
    }
  }
}

void ChangeFinder::KeepChanged(const TSurface& frame) {
  const std::size_t bytes = static_cast<std::size_t>(frame.BytesPerPixel());
  const std::size_t rowBytes = bytes * static_cast<std::size_t>(width_);
  for (const Rect& r : rects_)
    for (int y = r.Y; y < r.Y + r.Height; ++y)
      std::memcpy(previous_.data() + static_cast<std::size_t>(y) * rowBytes + bytes * r.X,
                  frame.Row(y) + bytes * r.X, bytes * static_cast<std::size_t>(r.Width));
}

const std::vector<Rect>& ChangeFinder::Find(const TSurface& frame, int width, int height) {
  rects_.clear();
  width = std::min(width, frame.Width());
  height = std::min(height, frame.Height());
  if (width <= 0 || height <= 0) return rects_;
  const bool tracked = valid_ && frame.Identity() == identity_;
  const std::uint64_t since = stamp_;
  identity_ = frame.Identity();
  stamp_ = frame.WriteStamp();
  if (!valid_ || width != width_ || height != height_ || frame.BitCount() != bitCount_) {
    width_ = width;
    height_ = height;
    bitCount_ = frame.BitCount();
    columns_ = (width + kTileWidth - 1) / kTileWidth;
    bands_ = (height + kTileHeight - 1) / kTileHeight;
    previous_.resize(static_cast<std::size_t>(frame.BytesPerPixel()) * width * height);
    spans_.reserve(static_cast<std::size_t>(columns_));
    rects_.push_back(Rect{0, 0, width, height});
    KeepChanged(frame);
    valid_ = true;
    return rects_;
  }
  changed_.assign(static_cast<std::size_t>(columns_) * bands_, 0);
  std::size_t open = 0;  // rects_[open..] end at the band above and may grow downwards
  for (int band = 0; band < bands_; ++band) {
    MarkBand(frame, band, tracked, since);
    const std::uint8_t* flags = changed_.data() + static_cast<std::size_t>(band) * columns_;
    const int top = band * kTileHeight;
    const int bottom = std::min(height, top + kTileHeight);
    const std::size_t firstOfBand = rects_.size();
    for (int c = 0; c < columns_;) {
      if (flags[c] == 0) {
        ++c;
        continue;
      }
      int end = c;
      while (end < columns_ && flags[end] != 0) ++end;
      const int x = c * kTileWidth;
      const int w = std::min(width, end * kTileWidth) - x;
      // The same span in the band above grows down instead of starting a rectangle.
      auto above = std::find_if(rects_.begin() + static_cast<std::ptrdiff_t>(open),
                                rects_.begin() + static_cast<std::ptrdiff_t>(firstOfBand),
                                [&](const Rect& r) { return r.X == x && r.Width == w; });
      if (above != rects_.begin() + static_cast<std::ptrdiff_t>(firstOfBand))
        above->Height = bottom - above->Y;
      else
        rects_.push_back(Rect{x, top, w, bottom - top});
      c = end;
    }
    // Rectangles that did not reach this band's bottom are finished: move them out of the way.
    open = static_cast<std::size_t>(
        std::partition(rects_.begin() + static_cast<std::ptrdiff_t>(open), rects_.end(),
                       [bottom](const Rect& r) { return r.Y + r.Height != bottom; }) -
        rects_.begin());
  }
  KeepChanged(frame);
  return rects_;
}

}  // namespace vx
