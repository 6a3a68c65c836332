// The pictures' BMP files through SDL's reader into the sprite set's form, and the refusal of
// anything else.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/drawing.h"

namespace vx {
namespace {

// Writes the lowest byte first, as BMP fields are stored, whatever the machine's byte order:
// 0xFFFFFF00 becomes 00 FF FF FF. The vector is not grown, so at + 3 must lie inside it.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 2 x 2 8-bit bitmap, bottom-up, indices 1 2 / 3 4 from the top.
std::vector<std::uint8_t> SmallBitmap() {
  // File header, info header, 256 colours of 4 bytes, then two rows of 4 bytes: 1086 in all, with
  // the pixels starting at 1078.
  std::vector<std::uint8_t> b(14 + 40 + 1024 + 8, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, 14 + 40 + 1024);
  Put32(b, 14, 40);
  Put32(b, 18, 2);
  // A positive height means the rows are stored from the bottom up.
  Put32(b, 22, 2);
  b[26] = 1;
  b[28] = 8;
  // Colour entries are stored blue, green, red, reserved, hence the + 2.
  for (int i = 0; i < 256; ++i) b[54 + 4 * i + 2] = static_cast<std::uint8_t>(i);  // red = i
  const std::size_t pixels = 14 + 40 + 1024;
  b[pixels + 0] = 3;  // bottom row first, padded to 4 bytes
  b[pixels + 1] = 4;
  b[pixels + 4] = 1;
  b[pixels + 5] = 2;
  return b;
}

TEST(DecodeBitmap, ReadsRowsTopFirstAndTheColourTable) {
  const auto b = SmallBitmap();
  const TBitmap bitmap = DecodeBitmap(b.data(), b.size());
  EXPECT_EQ(bitmap.Width, 2);
  EXPECT_EQ(bitmap.Height, 2);
  EXPECT_EQ(bitmap.Indices, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(bitmap.Palette[200].Red, 200);
  EXPECT_EQ(bitmap.Palette[200].Green, 0);
}

TEST(DecodeBitmap, RefusesWhatIsNotAPalettizedBitmap) {
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"signature", 0, 0x4141},
      {"24 bits a pixel", 28, 24},
      {"pixels past the end", 10, 0xFFFFFF00},
  };
  for (const Case& c : cases) {
    // A fresh bitmap for each case, so exactly one thing is wrong with it.
    auto b = SmallBitmap();
    if (c.offset == 0) {
      b[0] = 'X';
    } else if (c.offset == 28) {
      b[28] = static_cast<std::uint8_t>(c.value);
    } else {
      Put32(b, c.offset, c.value);
    }
    EXPECT_THROW(DecodeBitmap(b.data(), b.size()), EImageListError) << c.what;
  }
  const auto b = SmallBitmap();
  // Forty bytes end inside the info header, which runs to byte 54.
  EXPECT_THROW(DecodeBitmap(b.data(), 40), EImageListError) << "cut short";
  EXPECT_THROW(DecodeBitmap(nullptr, 0), EImageListError);
}

}  // namespace
}  // namespace vx
