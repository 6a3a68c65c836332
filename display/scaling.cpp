// The picture's place on today's screens and the sharp-bilinear scaler.
#include "display/scaling.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vx {
namespace {

// Source columns [x0, x1) of the frame's row as 0x00RRGGBB, into out[0] onwards.
void ConvertRow(const TSurface& frame, int y, int x0, int x1, std::uint32_t* out) {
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
  converted_.assign(static_cast<std::size_t>(pictureWidth), 0);
  identityColumns_ = place.Width == pictureWidth;
  identityRows_ = place.Height == pictureHeight;
  upper_.assign(static_cast<std::size_t>(place.Width), 0);
  lower_.assign(static_cast<std::size_t>(place.Width), 0);
}

Rect SharpBilinearScaler::AffectedOutput(Rect changed) const {
  changed = Intersect(changed, Rect{0, 0, pictureWidth_, pictureHeight_});
  if (changed.Empty() || visible_.Empty()) return Rect{};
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
  if (identityColumns_) {
    ConvertRow(frame, sourceRow, x0, x1, out);
    return;
  }
  const Tap* taps = columns_.data();
  const int first = taps[x0].Source;
  const int last = std::min(pictureWidth_, taps[x1 - 1].Source + 2);
  // converted_ is indexed by source column.
  ConvertRow(frame, sourceRow, first, last, converted_.data() + first);
  const std::uint32_t* in = converted_.data();
  for (int x = x0; x < x1; ++x) {
    const Tap t = taps[x];
    out[x - x0] =
        t.Weight == 0 ? in[t.Source] : BlendPixels(in[t.Source], in[t.Source + 1], t.Weight);
  }
}

namespace {

// The vertical blend, channel by channel in bytes so the compiler can use wide vectors; the
// same sums as BlendPixels, which never exceed 16 bits since the weights add up to 256.
void BlendRows(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t weight,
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
      BlendRows(upper, lower_.data(), t.Weight, out, n);
    }
    AddAlpha(out, n, target.Alpha);
  }
  return area;
}

}  // namespace vx
