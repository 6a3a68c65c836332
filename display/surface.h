// The frame surface: a plain pixel buffer in the display's format (16-bit 5-6-5 or 24-bit, the
// two depths the game asks for), which every drawing operation writes and the display presents.
#pragma once

#include <cstdint>
#include <vector>

namespace vx {

class TSurface {
 public:
  // Writes are noted by tiles of this size, counted from the top-left corner.
  static constexpr int kTileWidth = 16;
  static constexpr int kTileHeight = 8;

  // bitCount is 16 or 24; 24-bit pixels are stored blue, green, red.
  void Create(int width, int height, int bitCount);
  void Destroy();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }
  int BytesPerPixel() const { return bitCount_ / 8; }
  int Pitch() const { return pitch_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  const std::uint8_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * pitch_;
  }
  const std::uint8_t* Data() const { return pixels_.data(); }
  // For writing: whoever writes through these marks what it wrote (MarkWritten).
  std::uint8_t* WritableRow(int y) { return pixels_.data() + static_cast<std::size_t>(y) * pitch_; }
  std::uint8_t* WritableData() { return pixels_.data(); }

  // Each write stamps the tiles it touched with a count that only grows, so that a reader (the
  // presenter looking for what changed) can tell which tiles were written since it last looked,
  // and compare only those. The rectangle is clipped to the surface.
  void MarkWritten(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
  void MarkAllWritten();
  std::uint64_t WriteStamp() const { return stamp_; }
  int TileColumns() const { return tileColumns_; }
  int TileBands() const { return tileBands_; }
  // Calls visit(first, end) for each run of tiles [first, end) of the band, among its first
  // columns, stamped later than since.
  template <class Visit>
  void ForEachWrittenRun(int band, std::uint64_t since, int columns, Visit visit) const {
    const std::uint64_t* stamps =
        tileStamps_.data() + static_cast<std::size_t>(band) * tileColumns_;
    for (int c = 0; c < columns;) {
      if (stamps[c] <= since) {
        ++c;
        continue;
      }
      int end = c + 1;
      while (end < columns && stamps[end] > since) ++end;
      visit(c, end);
      c = end;
    }
  }
  // Differs between any two surfaces, and after each Create: stamps are only comparable with the
  // same identity's.
  std::uint64_t Identity() const { return identity_.Value(); }

  // Device value of a colour in this format.
  std::uint32_t MapColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  std::uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t value);
  // The colour of a pixel, read back as red, green, blue (0xRRGGBB).
  std::uint32_t GetRGB(int x, int y) const;

 private:
  friend void FillSurface(TSurface& surface, std::uint32_t deviceColor);

  // A new value for every surface, and for every copy or move of one: a copy's later writes are
  // not the original's, so its stamps must not be taken for the original's.
  class SurfaceId {
   public:
    SurfaceId() : value_(Next()) {}
    SurfaceId(const SurfaceId&) : value_(Next()) {}
    SurfaceId& operator=(const SurfaceId&) {
      Renew();
      return *this;
    }
    void Renew() { value_ = Next(); }
    std::uint64_t Value() const { return value_; }

   private:
    static std::uint64_t Next();
    std::uint64_t value_;
  };

  int width_ = 0, height_ = 0, bitCount_ = 0, pitch_ = 0;
  std::vector<std::uint8_t> pixels_;
  SurfaceId identity_;
  std::uint64_t stamp_ = 0;
  int tileColumns_ = 0, tileBands_ = 0;
  std::vector<std::uint64_t> tileStamps_;
  // After a whole fill: the value it left everywhere, and the stamp it ended with. Only tiles
  // stamped later may hold anything else, so the next fill of that value need only cover them.
  bool filled_ = false;
  std::uint32_t filledValue_ = 0;
  std::uint64_t filledStamp_ = 0;
  std::vector<std::uint8_t> filledRow_;  // a row of that value
};

// Sets every pixel to the device colour value as the format takes it: the low 16 or 24 bits.
// Refilling with the value of the last fill writes only the tiles written since.
void FillSurface(TSurface& surface, std::uint32_t deviceColor);

// A 5-6-5 pixel as 0xRRGGBB, each field widened so that full intensity is 255.
constexpr std::uint32_t Widen565(std::uint16_t v) {
  const std::uint32_t r = (v >> 11) & 31u, g = (v >> 5) & 63u, b = v & 31u;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

}  // namespace vx
