// The embedded fallback face: the font file it was built from, byte for byte, and a TrueType
// face.
#include "assets/fallback_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace vx::assets {
namespace {

TEST(FallbackFontFace, IsTheBuildTimeFontFileByteForByte) {
  std::ifstream in(VX_FALLBACK_FONT, std::ios::binary);
  if (!in) GTEST_SKIP() << VX_FALLBACK_FONT << " is gone since the build";
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  const std::span<const std::uint8_t> face = FallbackFontFace();
  ASSERT_EQ(face.size(), file.size());
  EXPECT_TRUE(std::equal(face.begin(), face.end(), file.begin()));
}

TEST(FallbackFontFace, IsATrueTypeFace) {
  const std::span<const std::uint8_t> face = FallbackFontFace();
  ASSERT_GE(face.size(), 12u);
  // The sfnt version of a TrueType outline face.
  EXPECT_EQ(face[0], 0x00);
  EXPECT_EQ(face[1], 0x01);
  EXPECT_EQ(face[2], 0x00);
  EXPECT_EQ(face[3], 0x00);
}

}  // namespace
}  // namespace vx::assets
