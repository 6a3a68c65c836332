// The two picture draws: the colour-keyed copy and the turned draw of the sun.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define VX_SSE2_OFFSETS 1
#endif

#include "display/sprites.h"

namespace vx {

namespace {

// A run of a picture row. Most runs are a few dozen bytes, for which a call of the library's
// memcpy costs more than the copy itself: those are copied inline, in blocks that may overlap
// within the run.
inline void CopyRun(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
  if (n > 128) {
    std::memcpy(dst, src, n);
  } else if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(dst + i, src + i, 16);
    std::memcpy(dst + n - 16, src + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(dst, src, 8);
    std::memcpy(dst + n - 8, src + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(dst, src, 4);
    std::memcpy(dst + n - 4, src + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(dst, src, 2);
    std::memcpy(dst + n - 2, src + n - 2, 2);
  } else if (n == 1) {
    dst[0] = src[0];
  }
}

}  // namespace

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

  surface.MarkWritten(left, top, right - left, bottom - top);
  const int bpp = surface.BytesPerPixel();
  const int srcLeft = static_cast<int>(left - x);
  const int srcRight = static_cast<int>(right - x);
  for (std::int64_t dy = top; dy < bottom; ++dy) {
    const int sy = static_cast<int>(dy - y);
    const std::uint8_t* src = copy->Pixels.data() + static_cast<std::size_t>(sy) * copy->Pitch;
    // The destination of source column a is column x + a, which the clip keeps on the surface;
    // no pointer is ever formed left of the row.
    std::uint8_t* dst = surface.WritableRow(static_cast<int>(dy));
    for (std::uint32_t r = copy->RowRuns[sy]; r < copy->RowRuns[sy + 1]; ++r) {
      const int a = std::max<int>(copy->Runs[r].Start, srcLeft);
      const int b = std::min<int>(copy->Runs[r].Start + copy->Runs[r].Length, srcRight);
      if (a < b) {
        CopyRun(dst + (static_cast<std::ptrdiff_t>(x) + a) * bpp, src + a * bpp,
                static_cast<std::size_t>(b - a) * bpp);
      }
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

// A 24-bit pixel read byte by byte, where no fourth byte may follow it.
inline std::uint32_t Load3(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
}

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

// floor() of a value that fits in 64 bits, exact, without a library call: the turned draw
// takes a few per row.
inline std::int64_t FloorToInt(double value) {
  const auto t = static_cast<std::int64_t>(value);
  return static_cast<double>(t) > value ? t - 1 : t;
}

inline std::int64_t Fixed(double value) {
  return FloorToInt(value * kOne);
}

// The turned picture seen along one destination row: the source position at the row's first
// column x0, stepped in 32.32 fixed point by (du, dv) per column.
struct RowWalk {
  std::int64_t u, v, du, dv;
  std::uint64_t limitU, limitV;
  bool Inside(std::int64_t k) const {
    return static_cast<std::uint64_t>(u + k * du) < limitU &&
           static_cast<std::uint64_t>(v + k * dv) < limitV;
  }
};

// The columns k (from x0, within 0..width-1) whose source lies inside the picture. u and v are
// linear in k, so they form one interval; a quick estimate with a pixel's margin is made exact
// at both ends. False when the row shows nothing.
bool InsideSpan(const RowWalk& w, std::int64_t width, std::int64_t& first, std::int64_t& last) {
  std::int64_t lo = 0, hi = width - 1;
  auto narrow = [&](std::int64_t start, std::int64_t step, std::uint64_t limit, double inverse) {
    if (step == 0) {
      if (static_cast<std::uint64_t>(start) >= limit) hi = lo - 1;
      return;
    }
    double a = -static_cast<double>(start) * inverse;
    double b = (static_cast<double>(limit) - static_cast<double>(start)) * inverse;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, FloorToInt(a) - 2);
    hi = std::min(hi, -FloorToInt(-b) + 2);
  };
  narrow(w.u, w.du, w.limitU, w.du != 0 ? 1.0 / static_cast<double>(w.du) : 0.0);
  narrow(w.v, w.dv, w.limitV, w.dv != 0 ? 1.0 / static_cast<double>(w.dv) : 0.0);
  while (lo <= hi && !w.Inside(lo)) ++lo;
  while (lo <= hi && !w.Inside(hi)) --hi;
  if (lo > hi) return false;
  while (lo > 0 && w.Inside(lo - 1)) --lo;
  while (hi < width - 1 && w.Inside(hi + 1)) ++hi;
  first = lo;
  last = hi;
  return true;
}

// A turned row is drawn a chunk at a time in two passes: the source pixels are fetched into a
// small buffer, then copied over the row with the white ones left out. The second pass is a
// select the compiler turns into vector code, where a branch per pixel would be mispredicted
// at every edge of the sun's rays.
constexpr int kChunk = 256;

// Calls fetch(k, byte offset into the picture) for the n pixels stepped from (u, v) by (du, dv);
// every one of them lies inside the picture.
template <int Bpp, class Fetch>
inline void ForEachSource(std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                          std::ptrdiff_t pitch, int n, Fetch fetch) {
  int k = 0;
#if defined(VX_SSE2_OFFSETS)
  // Four pixels a step, their positions in 64-bit lanes; whole pixel numbers are below 2^32, so
  // the 32-bit multiplies give the offsets.
  __m128i u01 = _mm_set_epi64x(u + du, u), u23 = _mm_set_epi64x(u + 3 * du, u + 2 * du);
  __m128i v01 = _mm_set_epi64x(v + dv, v), v23 = _mm_set_epi64x(v + 3 * dv, v + 2 * dv);
  const __m128i stepU = _mm_set1_epi64x(4 * du), stepV = _mm_set1_epi64x(4 * dv);
  const __m128i rowBytes = _mm_set1_epi64x(pitch), pixelBytes = _mm_set1_epi64x(Bpp);
  auto offsets = [&](__m128i uu, __m128i vv) {
    return _mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(vv, kFracBits), rowBytes),
                         _mm_mul_epu32(_mm_srli_epi64(uu, kFracBits), pixelBytes));
  };
  for (; k + 4 <= n; k += 4) {
    const __m128i o01 = offsets(u01, v01), o23 = offsets(u23, v23);
    fetch(k, _mm_cvtsi128_si64(o01));
    fetch(k + 1, _mm_cvtsi128_si64(_mm_unpackhi_epi64(o01, o01)));
    fetch(k + 2, _mm_cvtsi128_si64(o23));
    fetch(k + 3, _mm_cvtsi128_si64(_mm_unpackhi_epi64(o23, o23)));
    u01 = _mm_add_epi64(u01, stepU);
    u23 = _mm_add_epi64(u23, stepU);
    v01 = _mm_add_epi64(v01, stepV);
    v23 = _mm_add_epi64(v23, stepV);
  }
#endif
  for (; k < n; ++k) {
    fetch(k, ((v + k * dv) >> kFracBits) * pitch + ((u + k * du) >> kFracBits) * Bpp);
  }
}

// n <= kChunk pixels of a turned row at dst. wordsFit: a pixel of the picture and of the
// surface can both be read as a four-byte word (there is a byte after the last one).
template <int Bpp>
void TurnedChunk(std::uint8_t* dst, const TDrawableCopy& copy, std::int64_t u, std::int64_t v,
                 std::int64_t du, std::int64_t dv, int n, bool wordsFit) {
  const std::uint8_t* const pixels = copy.Pixels.data();
  if constexpr (Bpp == 3) {
    // Each pixel's bytes as they end up, the picture's or, under white, the surface's own,
    // chosen while fetching; then one copy over the row. A pixel is written as a word whose
    // fourth byte the next pixel overwrites.
    std::uint8_t drawn[3 * kChunk + 1];
    auto fetchAll = [&](auto load) {
      ForEachSource<3>(u, v, du, dv, copy.Pitch, n, [&](int k, std::ptrdiff_t offset) {
        const std::uint32_t colour = load(pixels + offset), under = load(dst + 3 * k);
        const std::uint32_t pixel = colour == copy.ColorKey ? under : colour;
        std::memcpy(drawn + 3 * k, &pixel, 4);
      });
    };
    if (wordsFit) {
      fetchAll([](const std::uint8_t* p) {
        std::uint32_t word;
        std::memcpy(&word, p, 4);
        return word & 0xFFFFFFu;
      });
    } else {
      fetchAll([](const std::uint8_t* p) { return Load3(p); });
    }
    std::memcpy(dst, drawn, static_cast<std::size_t>(3 * n));
  } else {
    using Pixel = std::uint16_t;
    Pixel colour[kChunk];
    ForEachSource<Bpp>(u, v, du, dv, copy.Pitch, n, [&](int k, std::ptrdiff_t offset) {
      std::memcpy(&colour[k], pixels + offset, Bpp);
    });
    const auto key = static_cast<Pixel>(copy.ColorKey);
    for (int i = 0; i < n; ++i) {
      Pixel previous;
      std::memcpy(&previous, dst + i * Bpp, Bpp);
      const Pixel drawn = colour[i] == key ? previous : colour[i];
      std::memcpy(dst + i * Bpp, &drawn, Bpp);
    }
  }
}

// Walks the clipped bounding rectangle row by row, stepping the source position in 32.32
// fixed point over the span of each row whose source lies inside the picture.
template <int Bpp>
void RotatedRows(TSurface& surface, const TDrawableCopy& copy, int x0, int x1, int y0, int y1,
                 const Mapping& m) {
  RowWalk w{};
  w.du = Fixed(m.c * m.scaleX);
  w.dv = Fixed(-m.s * m.scaleY);
  w.limitU = static_cast<std::uint64_t>(copy.Width) << kFracBits;
  w.limitV = static_cast<std::uint64_t>(copy.Height) << kFracBits;
  const double rx = static_cast<double>(x0) - m.x;
  const std::uint8_t* const pixels = copy.Pixels.data();
  const std::ptrdiff_t pitch = copy.Pitch;
  // Copies made by PrepareCopy have a few bytes after their last pixel.
  const bool pictureSlack =
      copy.Pixels.size() > static_cast<std::size_t>(pitch) * static_cast<std::size_t>(copy.Height);
  const std::uint8_t* const surfaceEnd =
      surface.Data() + static_cast<std::ptrdiff_t>(surface.Pitch()) * surface.Height();
  // Unturned and unscaled, each row is a piece of one source row: its opaque runs are copied.
  const bool straight = w.du == (std::int64_t{1} << kFracBits) && w.dv == 0;
  for (int py = y0; py <= y1; ++py) {
    // Each row starts from its exact position, so that stepping errors never build up.
    const double ry = static_cast<double>(py) - m.y;
    w.u = Fixed((rx * m.c + ry * m.s + m.pivotX) * m.scaleX) + kBias;
    w.v = Fixed((-rx * m.s + ry * m.c + m.pivotY) * m.scaleY) + kBias;
    std::int64_t first = 0, last = 0;
    if (!InsideSpan(w, x1 - x0 + 1, first, last)) continue;
    std::uint8_t* const row = surface.WritableRow(py) + static_cast<std::ptrdiff_t>(x0) * Bpp;
    if (straight) {
      // Column k shows source column sx + k of source row sy.
      const std::int64_t sx = w.u >> kFracBits, sy = w.v >> kFracBits;
      const std::uint8_t* src = pixels + sy * pitch;
      for (std::uint32_t r = copy.RowRuns[sy]; r < copy.RowRuns[sy + 1]; ++r) {
        const std::int64_t a = std::max<std::int64_t>(copy.Runs[r].Start, sx + first);
        const std::int64_t b =
            std::min<std::int64_t>(copy.Runs[r].Start + copy.Runs[r].Length, sx + last + 1);
        if (a < b) {
          std::memcpy(row + (a - sx) * Bpp, src + a * Bpp, static_cast<std::size_t>(b - a) * Bpp);
        }
      }
      continue;
    }
    for (std::int64_t k = first; k <= last; k += kChunk) {
      const int count = static_cast<int>(std::min<std::int64_t>(last + 1 - k, kChunk));
      const bool wordsFit = pictureSlack && row + (k + count) * Bpp < surfaceEnd;
      TurnedChunk<Bpp>(row + k * Bpp, copy, w.u + k * w.du, w.v + k * w.dv, w.du, w.dv, count,
                       wordsFit);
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
  surface.MarkWritten(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  // The turned rows walk the picture across its rows, which the processor does not foresee: a
  // picture evicted since the last frame would come in a line at a time. Asked for in order first.
  for (std::size_t at = 0; at < copy->Pixels.size(); at += 64)
    __builtin_prefetch(copy->Pixels.data() + at);
  if (surface.BitCount() == 16)
    RotatedRows<2>(surface, *copy, x0, x1, y0, y1, m);
  else
    RotatedRows<3>(surface, *copy, x0, x1, y0, y1, m);
}

}  // namespace vx
