// The picture's place on today's screens and the sharp-bilinear scaler.
#include "display/scaling.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx {
namespace {

// Source columns [x0, x1) of the frame's row as 0x00RRGGBB, into out[0] onwards.
void ConvertRowPortable(const TSurface& frame, int y, int x0, int x1, std::uint32_t* out) {
  const std::uint8_t* row = frame.Row(y);
  if (frame.BitCount() == 16) {
    const auto* in = reinterpret_cast<const std::uint16_t*>(row);
    for (int x = x0; x < x1; ++x) out[x - x0] = Widen565(in[x]);
    return;
  }
  int x = x0;
  if constexpr (std::endian::native == std::endian::little) {
    // Blue, green, red and the next pixel's blue, read as one word, are 0x??RRGGBB; the last
    // pixel is left to the loop below so nothing past the row is read.
    for (; x < x1 - 1; ++x) {
      std::uint32_t word;
      std::memcpy(&word, row + 3 * x, sizeof word);
      out[x - x0] = word & 0xFFFFFFu;
    }
  }
  for (; x < x1; ++x) {
    const std::uint8_t* p = row + 3 * x;  // blue, green, red
    out[x - x0] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
  }
}

// The three row passes with and without SSE2; each vector loop leaves its last pixels to the
// portable one, whose sums it repeats exactly.
void ScaleAcrossPortable(const std::uint32_t* in, const std::int32_t* sources,
                         const std::uint16_t* weights, int count, std::uint32_t* out) {
  for (int x = 0; x < count; ++x) {
    const std::uint32_t w = weights[4 * x];
    const std::uint32_t a = in[sources[x]];
    out[x] = w == 0 ? a : BlendPixels(a, in[sources[x] + 1], w);
  }
}

// The vertical blend, channel by channel in bytes so the compiler can use wide vectors; the
// same sums as BlendPixels, which never exceed 16 bits since the weights add up to 256.
void BlendRowsPortable(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t weight,
                       std::uint32_t* out, int count) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(upper);
  const auto* b = reinterpret_cast<const std::uint8_t*>(lower);
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  const auto w = static_cast<std::uint16_t>(weight);
  const auto v = static_cast<std::uint16_t>(256 - weight);
  const int bytes = 4 * count;
  for (int i = 0; i < bytes; ++i)
    o[i] = static_cast<std::uint8_t>(
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(a[i] * v) +
                                   static_cast<std::uint16_t>(b[i] * w) + 128) >>
        8);
}

#if defined(__SSE2__)
// (a (256 - w) + b w + 128) >> 8 in each byte, w in each 16-bit lane of the byte's half.
inline __m128i BlendBytes(__m128i a, __m128i b, __m128i wLow, __m128i wHigh) {
  const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
  const __m128i low = _mm_add_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(all, wLow)),
                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wLow)),
      half);
  const __m128i high = _mm_add_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(all, wHigh)),
                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wHigh)),
      half);
  return _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
}

void ConvertRowVector(const TSurface& frame, int y, int x0, int x1, std::uint32_t* out) {
  const std::uint8_t* row = frame.Row(y);
  int x = x0;
  if (frame.BitCount() == 16) {
    const __m128i five = _mm_set1_epi16(31), six = _mm_set1_epi16(63);
    for (; x + 8 <= x1; x += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * x));
      const __m128i r = _mm_and_si128(_mm_srli_epi16(v, 11), five);
      const __m128i g = _mm_and_si128(_mm_srli_epi16(v, 5), six);
      const __m128i b = _mm_and_si128(v, five);
      const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
      const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
      const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
      const __m128i gb = _mm_or_si128(_mm_slli_epi16(g8, 8), b8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0)), _mm_unpacklo_epi16(gb, r8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0) + 4), _mm_unpackhi_epi16(gb, r8));
    }
  } else {
    // Two pixels in each half: 8 bytes from the first and from the third, the second pixel of
    // each half moved up a byte. The last read ends two bytes past the fourth pixel, so a fifth
    // must follow in the row.
    const __m128i first = _mm_set1_epi64x(0xFFFFFF), second = _mm_set1_epi64x(0xFFFFFF00000000);
    for (; x + 5 <= x1; x += 4) {
      const std::uint8_t* p = row + 3 * x;
      const __m128i v =
          _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 6)));
      _mm_storeu_si128(
          reinterpret_cast<__m128i*>(out + (x - x0)),
          _mm_or_si128(_mm_and_si128(v, first), _mm_and_si128(_mm_slli_epi64(v, 8), second)));
    }
  }
  if (x < x1) ConvertRowPortable(frame, y, x, x1, out + (x - x0));
}

void ScaleAcrossVector(const std::uint32_t* in, const std::int32_t* sources,
                       const std::uint16_t* weights, int count, std::uint32_t* out) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    // Each tap's pixel and the one after it in one 8-byte read, then sorted into the firsts
    // and the seconds.
    const std::int32_t* s = sources + x;
    const __m128i q0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + s[0]));
    const __m128i q1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + s[1]));
    const __m128i q2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + s[2]));
    const __m128i q3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + s[3]));
    const __m128i low = _mm_unpacklo_epi32(q0, q1), high = _mm_unpacklo_epi32(q2, q3);
    const __m128i a = _mm_unpacklo_epi64(low, high), b = _mm_unpackhi_epi64(low, high);
    const auto* w = reinterpret_cast<const __m128i*>(weights + 4 * x);
    const __m128i wLow = _mm_loadu_si128(w), wHigh = _mm_loadu_si128(w + 1);
    // Four columns of one source pixel each (most of them at 4K) are the firsts alone.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(wLow, wHigh), _mm_setzero_si128())) ==
        0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), a);
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), BlendBytes(a, b, wLow, wHigh));
  }
  if (x < count) ScaleAcrossPortable(in, sources + x, weights + 4 * x, count - x, out + x);
}

void BlendRowsVector(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t weight,
                     std::uint32_t* out, int count) {
  const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
  int x = 0;
  for (; x + 4 <= count; x += 4)
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + x),
        BlendBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x)),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x)), w, w));
  if (x < count) BlendRowsPortable(upper + x, lower + x, weight, out + x, count - x);
}
#else
void ConvertRowVector(const TSurface& frame, int y, int x0, int x1, std::uint32_t* out) {
  ConvertRowPortable(frame, y, x0, x1, out);
}
void ScaleAcrossVector(const std::uint32_t* in, const std::int32_t* sources,
                       const std::uint16_t* weights, int count, std::uint32_t* out) {
  ScaleAcrossPortable(in, sources, weights, count, out);
}
void BlendRowsVector(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t weight,
                     std::uint32_t* out, int count) {
  BlendRowsPortable(upper, lower, weight, out, count);
}
#endif

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return (a + b - 1) / b;
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
  const int x1 = std::min(a.X + a.Width, b.X + b.Width);
  const int y1 = std::min(a.Y + a.Height, b.Y + b.Height);
  if (x1 <= x0 || y1 <= y0) return Rect{};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect DestinationRect(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                     ScaleMode mode) {
  int width = 0, height = 0;
  if (mode == ScaleMode::Integer) {
    const int times =
        std::max(1, std::min(outputWidth / pictureWidth, outputHeight / pictureHeight));
    width = pictureWidth * times;
    height = pictureHeight * times;
  } else if (std::int64_t{outputWidth} * pictureHeight <=
             std::int64_t{outputHeight} * pictureWidth) {
    // Width-bound: as wide as the output.
    width = outputWidth;
    height = static_cast<int>(std::int64_t{outputWidth} * pictureHeight / pictureWidth);
  } else {
    height = outputHeight;
    width = static_cast<int>(std::int64_t{outputHeight} * pictureWidth / pictureHeight);
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  return Rect{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// Output pixel p (0 .. D - 1) has its centre at (p + 1/2) N / D on the magnified picture of
// N = k S pixels; bilinear sampling there mixes magnified pixels i0 = floor(u) and i0 + 1 with
// u = (p + 1/2) N / D - 1/2, all in exact integers: 2 D u = (2 p + 1) N - D.
std::vector<SharpBilinearScaler::Tap> SharpBilinearScaler::MakeTaps(int pictureSize,
                                                                    int placeSize) {
  const std::int64_t S = pictureSize, D = placeSize;
  const std::int64_t k = std::max<std::int64_t>(1, CeilDiv(D, S));
  const std::int64_t N = k * S;
  std::vector<Tap> taps(static_cast<std::size_t>(placeSize));
  for (std::int64_t p = 0; p < D; ++p) {
    const std::int64_t twice = (2 * p + 1) * N - D;  // >= 0 since N >= D
    const std::int64_t i0 = twice / (2 * D);
    const std::int64_t i1 = std::min(i0 + 1, N - 1);
    std::int64_t weight = ((twice % (2 * D)) * 256 + D) / (2 * D);
    std::int64_t s0 = i0 / k;
    const std::int64_t s1 = i1 / k;
    if (s1 == s0) weight = 0;
    if (weight == 256) {
      s0 = s1;
      weight = 0;
    }
    taps[static_cast<std::size_t>(p)] =
        Tap{static_cast<int>(s0), static_cast<std::uint32_t>(weight)};
  }
  return taps;
}

void SharpBilinearScaler::Configure(int pictureWidth, int pictureHeight, Rect place,
                                    int outputWidth, int outputHeight) {
  pictureWidth_ = pictureWidth;
  pictureHeight_ = pictureHeight;
  place_ = place;
  visible_ = Intersect(place, Rect{0, 0, outputWidth, outputHeight});
  columns_ = MakeTaps(pictureWidth, place.Width);
  rows_ = MakeTaps(pictureHeight, place.Height);
  // One pixel more: a last column's unweighted neighbour is read, and multiplied by 0.
  converted_.assign(static_cast<std::size_t>(pictureWidth) + 1, 0);
  sources_.resize(columns_.size());
  weights_.resize(4 * columns_.size());
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    sources_[x] = columns_[x].Source;
    for (std::size_t lane = 0; lane < 4; ++lane)
      weights_[4 * x + lane] = static_cast<std::uint16_t>(columns_[x].Weight);
  }
  identityColumns_ = place.Width == pictureWidth;
  identityRows_ = place.Height == pictureHeight;
  upper_.assign(static_cast<std::size_t>(place.Width), 0);
  lower_.assign(static_cast<std::size_t>(place.Width), 0);
}

Rect SharpBilinearScaler::AffectedOutput(Rect changed) const {
  changed = Intersect(changed, Rect{0, 0, pictureWidth_, pictureHeight_});
  if (changed.Empty() || visible_.Empty()) return Rect{};
  // 1:1 both ways (the window at its first size): each pixel is its own output.
  if (identityColumns_ && identityRows_)
    return Intersect(
        Rect{place_.X + changed.X, place_.Y + changed.Y, changed.Width, changed.Height}, visible_);
  // An output pixel depends on its first tap and, when weighted, on the one after it.
  const auto range = [](const std::vector<Tap>& taps, int first, int end) {
    const auto lo = std::partition_point(taps.begin(), taps.end(), [first](const Tap& t) {
      return t.Source + (t.Weight != 0 ? 1 : 0) < first;
    });
    const auto hi =
        std::partition_point(lo, taps.end(), [end](const Tap& t) { return t.Source < end; });
    return std::pair<int, int>(static_cast<int>(lo - taps.begin()),
                               static_cast<int>(hi - taps.begin()));
  };
  const auto [x0, x1] = range(columns_, changed.X, changed.X + changed.Width);
  const auto [y0, y1] = range(rows_, changed.Y, changed.Y + changed.Height);
  return Intersect(Rect{place_.X + x0, place_.Y + y0, x1 - x0, y1 - y0}, visible_);
}

// Place columns [x0, x1) of one source row, scaled across, into out[0] onwards.
void SharpBilinearScaler::ScaleRow(const TSurface& frame, int sourceRow, int x0, int x1,
                                   std::uint32_t* out) {
  const auto convert = vectorRows_ ? ConvertRowVector : ConvertRowPortable;
  if (identityColumns_) {
    convert(frame, sourceRow, x0, x1, out);
    return;
  }
  const int first = sources_[static_cast<std::size_t>(x0)];
  const int last = std::min(pictureWidth_, sources_[static_cast<std::size_t>(x1) - 1] + 2);
  // converted_ is indexed by source column.
  convert(frame, sourceRow, first, last, converted_.data() + first);
  (vectorRows_ ? ScaleAcrossVector : ScaleAcrossPortable)(
      converted_.data(), sources_.data() + x0, weights_.data() + 4 * static_cast<std::size_t>(x0),
      x1 - x0, out);
}

namespace {

void AddAlpha(std::uint32_t* out, int count, std::uint32_t alpha) {
  if (alpha == 0) return;
  for (int x = 0; x < count; ++x) out[x] |= alpha;
}

}  // namespace

Rect SharpBilinearScaler::Scale(const TSurface& frame, Rect changed, const PixelTarget& target) {
  const Rect area = AffectedOutput(changed);
  if (area.Empty()) return area;
  // Place-relative columns and rows.
  const int x0 = area.X - place_.X, x1 = x0 + area.Width;
  const int y0 = area.Y - place_.Y, y1 = y0 + area.Height;
  const int n = x1 - x0;
  upperRow_ = lowerRow_ = -1;
  for (int y = y0; y < y1; ++y) {
    const Tap t = rows_[static_cast<std::size_t>(y)];
    auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.Pixels) +
                                                 static_cast<std::ptrdiff_t>(area.Y + y - y0) *
                                                     target.Pitch) +
                area.X;
    if (identityRows_) {
      // One output row a source row (a window at 1:1): straight into the output.
      ScaleRow(frame, t.Source, x0, x1, out);
      AddAlpha(out, n, target.Alpha);
      continue;
    }
    // Rows come in order, so the source row below becomes the next output row's upper one.
    if (upperRow_ != t.Source) {
      if (lowerRow_ == t.Source) {
        std::swap(upper_, lower_);
        std::swap(upperRow_, lowerRow_);
      } else {
        ScaleRow(frame, t.Source, x0, x1, upper_.data());
        upperRow_ = t.Source;
      }
    }
    const std::uint32_t* upper = upper_.data();
    if (t.Weight == 0) {
      std::memcpy(out, upper, sizeof(std::uint32_t) * static_cast<std::size_t>(n));
    } else {
      if (lowerRow_ != t.Source + 1) {
        ScaleRow(frame, t.Source + 1, x0, x1, lower_.data());
        lowerRow_ = t.Source + 1;
      }
      (vectorRows_ ? BlendRowsVector : BlendRowsPortable)(upper, lower_.data(), t.Weight, out, n);
    }
    AddAlpha(out, n, target.Alpha);
  }
  return area;
}

}  // namespace vx
