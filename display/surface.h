// The frame surface: a plain pixel buffer in the display's format (8-bit palettized,
// 16-bit 5-6-5, 24-bit or 32-bit), which every drawing operation writes and the
// display presents.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vx {

struct TRGBQuad {
  std::uint8_t Blue, Green, Red, Reserved;
  friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};
using TColorTable = std::array<TRGBQuad, 256>;

class TSurface {
 public:
  // bitCount is 8, 16, 24 or 32; 24-bit pixels are stored blue, green, red.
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

  // Device value of a colour in this format (nearest palette entry when 8-bit).
  std::uint32_t MapColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  std::uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t value);
  // The colour of a pixel, read back as red, green, blue (0xRRGGBB).
  std::uint32_t GetRGB(int x, int y) const;

  // Used only in the 8-bit format.
  TColorTable Palette{};

 private:
  int width_ = 0, height_ = 0, bitCount_ = 0, pitch_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// Sets every pixel to the device colour value as the format takes it: the low 16 bits,
// the low 24 bits, or the low 8 bits as a palette index.
void FillSurface(TSurface& surface, std::uint32_t deviceColor);

}  // namespace vx
