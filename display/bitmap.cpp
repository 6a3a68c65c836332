// Decoding of the pictures' 8-bit palettized BMP files.
#include <cstring>

#include "display/sprites.h"

namespace vx {

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
  // The top byte is widened to 32 bits before its shift: as a plain int, a value of 0x80 or more
  // moved up by 24 would not fit.
  return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

[[noreturn]] void Fail(const char* what) {
  throw EImageListError(std::string("Bad picture data: ") + what);
}

}  // namespace

TBitmap DecodeBitmap(const std::uint8_t* data, std::size_t size) {
  // The 14-byte file header and the smallest 40-byte info header make 54, so the fixed-offset
  // reads below, the last ending at byte 49, stay inside the data.
  if (data == nullptr || size < 54 || data[0] != 'B' || data[1] != 'M') Fail("not a BMP file");
  const std::uint32_t pixelOffset = ReadU32(data + 10);
  const std::uint32_t headerSize = ReadU32(data + 14);
  // Sizes are added in 64 bits: a huge header size must not wrap round to a small one.
  if (headerSize < 40 || std::uint64_t{14} + headerSize > size) Fail("short header");
  const auto width = static_cast<std::int32_t>(ReadU32(data + 18));
  const auto rawHeight = static_cast<std::int32_t>(ReadU32(data + 22));
  const std::uint16_t planes = ReadU16(data + 26);
  const std::uint16_t bitCount = ReadU16(data + 28);
  const std::uint32_t compression = ReadU32(data + 30);
  std::uint32_t colorsUsed = ReadU32(data + 46);
  if (planes != 1 || bitCount != 8 || compression != 0) Fail("not an uncompressed 8-bit bitmap");
  // With both limits held, negating rawHeight cannot overflow, and the pixel count is at most 4096
  // * 4096.
  if (width <= 0 || width > 4096 || rawHeight == 0 || rawHeight < -4096 || rawHeight > 4096) {
    Fail("bad size");
  }
  // A count of zero stands for the full table of an 8-bit picture.
  if (colorsUsed == 0) colorsUsed = 256;
  if (colorsUsed > 256) Fail("bad colour count");
  const std::size_t tableOffset = std::size_t{14} + headerSize;
  if (tableOffset + 4u * colorsUsed > size) Fail("short colour table");

  TBitmap bitmap;
  bitmap.Width = width;
  bitmap.Height = rawHeight < 0 ? -rawHeight : rawHeight;
  for (std::uint32_t i = 0; i < colorsUsed; ++i) {
    const std::uint8_t* e = data + tableOffset + 4 * i;
    bitmap.Palette[i] = TRGBQuad{e[0], e[1], e[2], e[3]};
  }
  // File rows are padded to a multiple of four bytes: width 5 gives (5 + 3) & ~3 = 8, and width 8
  // stays 8.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
  // The offset is compared first, so the subtraction after it cannot wrap below zero.
  if (pixelOffset > size || stride * bitmap.Height > size - pixelOffset) Fail("short pixel data");
  // Indices are kept without the file's padding, top row first, so row r starts at r * width.
  bitmap.Indices.resize(static_cast<std::size_t>(width) * bitmap.Height);
  for (int row = 0; row < bitmap.Height; ++row) {
    // Rows are stored bottom-up unless the height is negative.
    const int fileRow = rawHeight > 0 ? bitmap.Height - 1 - row : row;
    std::memcpy(bitmap.Indices.data() + static_cast<std::size_t>(row) * width,
                data + pixelOffset + stride * fileRow, static_cast<std::size_t>(width));
  }
  return bitmap;
}

}  // namespace vx
