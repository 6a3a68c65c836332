// The frame surface's pixel buffer and the white fill.
#include "display/surface.h"

#include <algorithm>
#include <cstring>

namespace vx {

void TSurface::Create(int width, int height, int bitCount) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bitCount_ = bitCount;
  // Rows padded to four bytes, as display surfaces are.
  pitch_ = (width_ * (bitCount / 8) + 3) & ~3;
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
      return static_cast<std::uint32_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    case 24:
    case 32:
      return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
    case 8: {
      int best = 0;
      long bestDistance = -1;
      for (int i = 0; i < 256; ++i) {
        const TRGBQuad& e = Palette[i];
        const long dr = e.Red - r, dg = e.Green - g, db = e.Blue - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
          best = i;
          bestDistance = d;
        }
      }
      return static_cast<std::uint32_t>(best);
    }
    default:
      return 0;
  }
}

std::uint32_t TSurface::GetPixel(int x, int y) const {
  const std::uint8_t* p = Row(y) + x * BytesPerPixel();
  switch (bitCount_) {
    case 8:
      return p[0];
    case 16:
      return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
    case 24:
      return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    case 32: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    default:
      return 0;
  }
}

void TSurface::SetPixel(int x, int y, std::uint32_t value) {
  std::uint8_t* p = Row(y) + x * BytesPerPixel();
  switch (bitCount_) {
    case 8:
      p[0] = static_cast<std::uint8_t>(value);
      break;
    case 16:
      p[0] = static_cast<std::uint8_t>(value);
      p[1] = static_cast<std::uint8_t>(value >> 8);
      break;
    case 24:
      p[0] = static_cast<std::uint8_t>(value);
      p[1] = static_cast<std::uint8_t>(value >> 8);
      p[2] = static_cast<std::uint8_t>(value >> 16);
      break;
    case 32:
      std::memcpy(p, &value, 4);
      break;
    default:
      break;
  }
}

std::uint32_t TSurface::GetRGB(int x, int y) const {
  const std::uint32_t v = GetPixel(x, y);
  switch (bitCount_) {
    case 16: {
      // Widen each field so that full intensity reads back as 255.
      const std::uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
      return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
    case 8: {
      const TRGBQuad& e = Palette[v & 255];
      return (static_cast<std::uint32_t>(e.Red) << 16) | (e.Green << 8) | e.Blue;
    }
    default:
      return v & 0xFFFFFF;
  }
}

void FillSurface(TSurface& surface, std::uint32_t deviceColor) {
  if (surface.Empty()) return;
  const int w = surface.Width();
  switch (surface.BitCount()) {
    case 8:
      std::memset(surface.Data(), static_cast<std::uint8_t>(deviceColor),
                  static_cast<std::size_t>(surface.Pitch()) * surface.Height());
      return;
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
    case 32: {
      const std::uint32_t v = deviceColor & 0xFFFFFF;
      std::uint32_t* row = reinterpret_cast<std::uint32_t*>(surface.Row(0));
      std::fill(row, row + w, v);
      break;
    }
    default:
      return;
  }
  // The other rows are copies of the first.
  const std::size_t rowBytes = static_cast<std::size_t>(w) * surface.BytesPerPixel();
  for (int y = 1; y < surface.Height(); ++y) std::memcpy(surface.Row(y), surface.Row(0), rowBytes);
}

}  // namespace vx
