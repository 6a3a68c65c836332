// The frame surface's pixel buffer and the white fill.
#include "display/surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace vx {

// Keeps the frame's pixels next to a grid of tile stamps that records which parts were written and
// in what order. Create sizes both, and each later write raises one counter and puts its new value
// on the tiles it touched. FillSurface relies on those stamps: after one whole fill, a repeat with
// the same value restores only the tiles stamped since. A write made through WritableRow without
// MarkWritten would therefore survive the next fill. Identities come from one atomic counter
// starting at 1, shared by all surfaces.
std::uint64_t TSurface::SurfaceId::Next() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

void TSurface::Create(int width, int height, int bitCount) {
  // A negative size becomes 0, which makes Empty true and leaves no pixels.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bitCount_ = bitCount;
  // Rows padded to four bytes, as display surfaces are.
  pitch_ = (width_ * (bitCount / 8) + 3) & ~3;
  // The padding is part of the buffer: 101 pixels at 24 bits take 303 bytes, so each row occupies
  // 304.
  pixels_.assign(static_cast<std::size_t>(pitch_) * height_, 0);
  // The stamps restart at 0 below, so a reader holding old stamps needs a new identity to notice.
  identity_.Renew();
  stamp_ = 0;
  // Rounded up so that a partial tile counts: a width of 100 gives 7 columns, the last 4 pixels
  // wide.
  tileColumns_ = (width_ + kTileWidth - 1) / kTileWidth;
  tileBands_ = (height_ + kTileHeight - 1) / kTileHeight;
  tileStamps_.assign(static_cast<std::size_t>(tileColumns_) * tileBands_, 0);
  // Forces a whole fill next: the pixels are now zero, and the saved row may have another length
  // or depth.
  filled_ = false;
}

void TSurface::Destroy() {
  width_ = height_ = bitCount_ = pitch_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
  tileColumns_ = tileBands_ = 0;
  tileStamps_.clear();
  filled_ = false;
  identity_.Renew();
}

void TSurface::MarkWritten(std::int64_t x, std::int64_t y, std::int64_t width,
                           std::int64_t height) {
  const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(x + width, width_);
  const std::int64_t y1 = std::min<std::int64_t>(y + height, height_);
  // A rectangle wholly outside, or with no area, leaves the counter unchanged.
  if (x0 >= x1 || y0 >= y1) return;
  ++stamp_;
  // The right edge is exclusive, hence the minus 1: x 10 with width 6 ends at 16 and touches
  // column 0 only.
  const int c0 = static_cast<int>(x0 / kTileWidth), c1 = static_cast<int>((x1 - 1) / kTileWidth);
  const int b0 = static_cast<int>(y0 / kTileHeight), b1 = static_cast<int>((y1 - 1) / kTileHeight);
  for (int b = b0; b <= b1; ++b) {
    std::uint64_t* band = tileStamps_.data() + static_cast<std::size_t>(b) * tileColumns_;
    std::fill(band + c0, band + c1 + 1, stamp_);
  }
}

void TSurface::MarkAllWritten() {
  ++stamp_;
  std::fill(tileStamps_.begin(), tileStamps_.end(), stamp_);
}

std::uint32_t TSurface::MapColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  switch (bitCount_) {
    case 16:
      // The low bits of each channel are dropped: (255, 128, 0) becomes 0xFC00, and white 0xFFFF.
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
  // Only the marking is clipped; the store below needs x and y inside the surface.
  MarkWritten(x, y, 1, 1);
  std::uint8_t* p = WritableRow(y) + x * BytesPerPixel();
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
  return bitCount_ == 16 ? Widen565(static_cast<std::uint16_t>(v)) : v;
}

namespace {

// The first row's first width pixels set to the value.
void FillFirstRow(TSurface& surface, std::uint32_t value, int width) {
  if (surface.BitCount() == 16) {
    auto* row = reinterpret_cast<std::uint16_t*>(surface.WritableRow(0));
    std::fill(row, row + width, static_cast<std::uint16_t>(value));
    return;
  }
  std::uint8_t* row = surface.WritableRow(0);
  for (int x = 0; x < width; ++x) {
    row[3 * x] = static_cast<std::uint8_t>(value);
    row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
    row[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
  }
}

}  // namespace

void FillSurface(TSurface& surface, std::uint32_t deviceColor) {
  if (surface.Empty()) return;
  const int bits = surface.BitCount();
  // FillFirstRow treats whatever is not 16-bit as three bytes a pixel, so other depths stop here.
  if (bits != 16 && bits != 24) return;
  // Masked before the comparison, so that 0xFFFFFF on a 16-bit surface matches the stored 0xFFFF.
  const std::uint32_t value = deviceColor & (bits == 16 ? 0xFFFFu : 0xFFFFFFu);
  const int w = surface.Width();
  const std::size_t bytes = static_cast<std::size_t>(surface.BytesPerPixel());
  if (surface.filled_ && surface.filledValue_ == value) {
    // The surface holds the value everywhere but in the tiles written since the last fill: runs
    // of those along each band are copied from a row of the value, made with the surface.
    const std::vector<std::uint8_t>& pattern = surface.filledRow_;
    // Fixed before the loop, because the restoring below raises the surface's stamp as it goes.
    const std::uint64_t since = surface.filledStamp_;
    for (int band = 0; band < surface.TileBands(); ++band) {
      const int y0 = band * TSurface::kTileHeight;
      const int y1 = std::min(surface.Height(), y0 + TSurface::kTileHeight);
      surface.ForEachWrittenRun(band, since, surface.TileColumns(), [&](int first, int end) {
        const int x0 = first * TSurface::kTileWidth, x1 = std::min(w, end * TSurface::kTileWidth);
        for (int y = y0; y < y1; ++y)
          std::memcpy(surface.WritableRow(y) + bytes * x0, pattern.data(),
                      bytes * static_cast<std::size_t>(x1 - x0));
        // Restoring is also a write, which a reader of the stamps has to see.
        surface.MarkWritten(x0, y0, x1 - x0, y1 - y0);
      });
    }
  } else {
    FillFirstRow(surface, value, w);
    // The other rows are copies of the first.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * bytes;
    for (int y = 1; y < surface.Height(); ++y)
      std::memcpy(surface.WritableRow(y), surface.Row(0), rowBytes);
    surface.MarkAllWritten();
    surface.filledRow_.assign(surface.Row(0), surface.Row(0) + rowBytes);
  }
  surface.filled_ = true;
  surface.filledValue_ = value;
  // Read after the marking above, so the fill's own stamps do not count as later writes next time.
  surface.filledStamp_ = surface.WriteStamp();
}

}  // namespace vx
