// The frame surface's pixel buffer and the white fill.
#include "display/surface.h"

#include <algorithm>
#include <cstring>

namespace vx {

// Holds a frame as rows of bytes spaced by a pitch that can be wider than the pixels, which is why
// pixel access goes through Row. Create fixes the format, MapColor turns a colour into that
// format's device value, and SetPixel and FillSurface store such values. Coordinates are used as
// given, so callers must keep them inside the width and height.
void TSurface::Create(int width, int height, int bitCount) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bitCount_ = bitCount;
  // Rows padded to four bytes, as display surfaces are.
  pitch_ = (width_ * (bitCount / 8) + 3) & ~3;
  // At 24 bits and width 5, a row's 15 bytes take a pitch of 16. Assigning also clears what an
  // earlier Create left.
  pixels_.assign(static_cast<std::size_t>(pitch_) * height_, 0);
}

void TSurface::Destroy() {
  width_ = height_ = bitCount_ = pitch_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
}

std::uint32_t TSurface::MapColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  switch (bitCount_) {
    case 16:
      // The low bits of each channel are dropped: (255, 128, 0) becomes 0xFC00.
      return static_cast<std::uint32_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    case 24:
      return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
    default:
      return 0;
  }
}

std::uint32_t TSurface::GetPixel(int x, int y) const {
  const std::uint8_t* p = Row(y) + x * BytesPerPixel();
  switch (bitCount_) {
    case 16:
      return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
    case 24:
      return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    default:
      return 0;
  }
}

void TSurface::SetPixel(int x, int y, std::uint32_t value) {
  std::uint8_t* p = Row(y) + x * BytesPerPixel();
  switch (bitCount_) {
    case 16:
      p[0] = static_cast<std::uint8_t>(value);
      p[1] = static_cast<std::uint8_t>(value >> 8);
      break;
    case 24:
      p[0] = static_cast<std::uint8_t>(value);
      p[1] = static_cast<std::uint8_t>(value >> 8);
      p[2] = static_cast<std::uint8_t>(value >> 16);
      break;
    default:
      break;
  }
}

std::uint32_t TSurface::GetRGB(int x, int y) const {
  const std::uint32_t v = GetPixel(x, y);
  // Widening does not bring back the bits lost in MapColor: 0xFC00 reads as 0xFF8200. A 24-bit
  // value is already in RGB order.
  return bitCount_ == 16 ? Widen565(static_cast<std::uint16_t>(v)) : v;
}

void FillSurface(TSurface& surface, std::uint32_t deviceColor) {
  if (surface.Empty()) return;
  const int w = surface.Width();
  switch (surface.BitCount()) {
    case 16: {
      const auto v = static_cast<std::uint16_t>(deviceColor);
      std::uint16_t* row = reinterpret_cast<std::uint16_t*>(surface.Row(0));
      std::fill(row, row + w, v);
      break;
    }
    case 24: {
      std::uint8_t* row = surface.Row(0);
      for (int x = 0; x < w; ++x) {
        row[3 * x] = static_cast<std::uint8_t>(deviceColor);
        row[3 * x + 1] = static_cast<std::uint8_t>(deviceColor >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(deviceColor >> 16);
      }
      break;
    }
    default:
      return;
  }
  // The other rows are copies of the first.
  const std::size_t rowBytes = static_cast<std::size_t>(w) * surface.BytesPerPixel();
  // Needs row 0 filled first, hence the early return for other depths; the padding bytes stay
  // untouched.
  for (int y = 1; y < surface.Height(); ++y) std::memcpy(surface.Row(y), surface.Row(0), rowBytes);
}

}  // namespace vx
