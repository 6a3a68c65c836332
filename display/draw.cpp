// The two picture draws: the colour-keyed copy and the turned draw of the sun.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "display/sprites.h"

namespace vx {

void DrawPicture(TSurface& surface, const TPictureItem& item, std::int32_t x, std::int32_t y,
                 std::int32_t pattern) {
  const TDrawableCopy* copy = item.Drawable.get();
  if (copy == nullptr || pattern != 0 || copy->BitCount != surface.BitCount()) return;
  // Clip in 64 bits so that no coordinate can overflow.
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + copy->Width, surface.Width());
  const std::int64_t bottom =
      std::min<std::int64_t>(std::int64_t{y} + copy->Height, surface.Height());
  if (left >= right || top >= bottom) return;

  const int bpp = surface.BytesPerPixel();
  const int srcLeft = static_cast<int>(left - x);
  const int srcRight = static_cast<int>(right - x);
  for (std::int64_t dy = top; dy < bottom; ++dy) {
    const int sy = static_cast<int>(dy - y);
    const std::uint8_t* src = copy->Pixels.data() + static_cast<std::size_t>(sy) * copy->Pitch;
    std::uint8_t* dst = surface.Row(static_cast<int>(dy)) + static_cast<std::ptrdiff_t>(x) * bpp;
    for (std::uint32_t r = copy->RowRuns[sy]; r < copy->RowRuns[sy + 1]; ++r) {
      const int a = std::max<int>(copy->Runs[r].Start, srcLeft);
      const int b = std::min<int>(copy->Runs[r].Start + copy->Runs[r].Length, srcRight);
      if (a < b) std::memcpy(dst + a * bpp, src + a * bpp, static_cast<std::size_t>(b - a) * bpp);
    }
  }
}

namespace {

// Cosine and sine of the 256 angles, exact at the quarter turns.
struct TurnTable {
  double cosine[256];
  double sine[256];
  TurnTable() {
    for (int a = 0; a < 256; ++a) {
      const double theta = 2.0 * std::numbers::pi * a / 256.0;
      cosine[a] = std::cos(theta);
      sine[a] = std::sin(theta);
    }
    for (int q = 0; q < 4; ++q) {
      const int a = q * 64;
      cosine[a] = q == 0 ? 1 : q == 2 ? -1 : 0;
      sine[a] = q == 1 ? 1 : q == 3 ? -1 : 0;
    }
  }
};
const TurnTable kTurn;

constexpr int kFracBits = 32;
constexpr double kOne = 4294967296.0;  // 1 << kFracBits

template <int Bpp>
inline std::uint32_t Load(const std::uint8_t* p) {
  if constexpr (Bpp == 1) return p[0];
  if constexpr (Bpp == 2) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  if constexpr (Bpp == 3) return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
  if constexpr (Bpp == 4) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
}

// Walks the clipped bounding rectangle row by row, stepping the source position in 32.32
// fixed point; each row only visits the span whose source lies inside the picture.
// The source position of one destination pixel, in scaled-picture units before the scale.
struct Mapping {
  double c, s;            // cosine and sine of the angle
  double pivotX, pivotY;  // pivot within the drawn picture
  double scaleX, scaleY;  // drawn size to the picture's own
  std::int32_t x, y;      // where the pivot lands
};

// A tiny bias keeps positions that fall exactly on a source pixel's edge (as the pivot's
// does) from dropping to the pixel before through rounding.
constexpr std::int64_t kBias = std::int64_t{1} << 12;

std::int64_t Fixed(double value) {
  return static_cast<std::int64_t>(std::floor(value * kOne));
}

template <int Bpp>
void RotatedRows(TSurface& surface, const TDrawableCopy& copy, int x0, int x1, int y0, int y1,
                 const Mapping& m) {
  const std::int64_t dux = Fixed(m.c * m.scaleX), dvx = Fixed(-m.s * m.scaleY);
  const double rx = static_cast<double>(x0) - m.x;
  const std::uint64_t limitU = static_cast<std::uint64_t>(copy.Width) << kFracBits;
  const std::uint64_t limitV = static_cast<std::uint64_t>(copy.Height) << kFracBits;
  const std::uint32_t key = copy.ColorKey;
  for (int py = y0; py <= y1; ++py) {
    // Each row starts from its exact position, so that stepping errors never build up.
    const double ry = static_cast<double>(py) - m.y;
    std::int64_t u = Fixed((rx * m.c + ry * m.s + m.pivotX) * m.scaleX) + kBias;
    std::int64_t v = Fixed((-rx * m.s + ry * m.c + m.pivotY) * m.scaleY) + kBias;
    // The span where 0 <= u < width and 0 <= v < height, found once per row (a pixel wide
    // margin; the per-pixel test below is exact).
    double lo = x0, hi = x1;
    auto narrow = [&](std::int64_t start, std::int64_t step, std::uint64_t limit) {
      if (step == 0) {
        if (static_cast<std::uint64_t>(start) >= limit) hi = lo - 1;
        return;
      }
      double a = -static_cast<double>(start) / static_cast<double>(step);
      double b =
          (static_cast<double>(limit) - static_cast<double>(start)) / static_cast<double>(step);
      if (a > b) std::swap(a, b);
      lo = std::max(lo, x0 + std::floor(a) - 1);
      hi = std::min(hi, x0 + std::ceil(b) + 1);
    };
    narrow(u, dux, limitU);
    narrow(v, dvx, limitV);
    if (lo > hi) continue;
    const int first = static_cast<int>(lo), last = static_cast<int>(hi);
    u += (first - x0) * dux;
    v += (first - x0) * dvx;
    std::uint8_t* dst = surface.Row(py) + first * Bpp;
    for (int px = first; px <= last; ++px, dst += Bpp, u += dux, v += dvx) {
      if (static_cast<std::uint64_t>(u) >= limitU || static_cast<std::uint64_t>(v) >= limitV) {
        continue;
      }
      const std::uint8_t* src = copy.Pixels.data() +
                                static_cast<std::size_t>(v >> kFracBits) * copy.Pitch +
                                static_cast<std::size_t>(u >> kFracBits) * Bpp;
      if (Load<Bpp>(src) != key) std::memcpy(dst, src, Bpp);
    }
  }
}

}  // namespace

void DrawPictureRotated(TSurface& surface, const TPictureItem& item, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height, std::int32_t pattern,
                        double centerX, double centerY, std::int32_t angle) {
  const TDrawableCopy* copy = item.Drawable.get();
  if (surface.Empty() || width <= 0 || height <= 0 || copy == nullptr || copy->Width == 0 ||
      copy->Height == 0 || pattern != 0 || copy->BitCount != surface.BitCount()) {
    return;
  }
  const int a = angle & 255;
  const double c = kTurn.cosine[a], s = kTurn.sine[a];
  const double pivotX = width * centerX, pivotY = height * centerY;

  // The four corners, each offset from the pivot cut toward zero, turned, and cut again.
  std::int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
  for (int corner = 0; corner < 4; ++corner) {
    const double dx = std::trunc((corner & 1 ? width : 0) - pivotX);
    const double dy = std::trunc((corner & 2 ? height : 0) - pivotY);
    const std::int64_t cx = x + static_cast<std::int64_t>(std::trunc(dx * c - dy * s));
    const std::int64_t cy = y + static_cast<std::int64_t>(std::trunc(dx * s + dy * c));
    minX = std::min(minX, cx);
    maxX = std::max(maxX, cx);
    minY = std::min(minY, cy);
    maxY = std::max(maxY, cy);
  }
  minX = std::max<std::int64_t>(minX, 0);
  minY = std::max<std::int64_t>(minY, 0);
  maxX = std::min<std::int64_t>(maxX, surface.Width() - 1);
  maxY = std::min<std::int64_t>(maxY, surface.Height() - 1);
  if (minX > maxX || minY > maxY) return;

  // Turning back about (x, y): u = rx cos + ry sin + pivot, v = -rx sin + ry cos + pivot,
  // then scaled from the drawn size to the picture's own.
  const Mapping m{c,
                  s,
                  pivotX,
                  pivotY,
                  static_cast<double>(copy->Width) / width,
                  static_cast<double>(copy->Height) / height,
                  x,
                  y};
  const int x0 = static_cast<int>(minX), x1 = static_cast<int>(maxX);
  const int y0 = static_cast<int>(minY), y1 = static_cast<int>(maxY);
  switch (surface.BytesPerPixel()) {
    case 1:
      RotatedRows<1>(surface, *copy, x0, x1, y0, y1, m);
      break;
    case 2:
      RotatedRows<2>(surface, *copy, x0, x1, y0, y1, m);
      break;
    case 3:
      RotatedRows<3>(surface, *copy, x0, x1, y0, y1, m);
      break;
    case 4:
      RotatedRows<4>(surface, *copy, x0, x1, y0, y1, m);
      break;
    default:
      break;
  }
}

}  // namespace vx
