// The frame surface: a plain pixel buffer in the display's format (16-bit 5-6-5 or 24-bit, the
// two depths the game asks for), which every drawing operation writes and the display presents.
#pragma once

#include <cstdint>
#include <vector>

namespace vx {

class TSurface {
 public:
  // bitCount is 16 or 24; 24-bit pixels are stored blue, green, red.
  void Create(int width, int height, int bitCount);
  void Destroy();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }
  int BytesPerPixel() const { return bitCount_ / 8; }
  int Pitch() const { return pitch_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * pitch_; }
  const std::uint8_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * pitch_;
  }
  std::uint8_t* Data() { return pixels_.data(); }
  const std::uint8_t* Data() const { return pixels_.data(); }

  // Device value of a colour in this format.
  std::uint32_t MapColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  std::uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t value);
  // The colour of a pixel, read back as red, green, blue (0xRRGGBB).
  std::uint32_t GetRGB(int x, int y) const;

 private:
  int width_ = 0, height_ = 0, bitCount_ = 0, pitch_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// Sets every pixel to the device colour value as the format takes it: the low 16 or 24 bits.
void FillSurface(TSurface& surface, std::uint32_t deviceColor);

// A 5-6-5 pixel as 0xRRGGBB, each field widened so that full intensity is 255.
constexpr std::uint32_t Widen565(std::uint16_t v) {
  const std::uint32_t r = (v >> 11) & 31u, g = (v >> 5) & 63u, b = v & 31u;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

}  // namespace vx
