// The embedded fallback face: a TrueType face holding only the glyphs the text uses, which draws
// every one of them exactly as the font file it was cut from.
#include "assets/fallback_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "display/canvas_font.h"
#include "platform/font.h"

namespace vx::assets {
namespace {

TEST(FallbackFontFace, IsATrueTypeFace) {
  const std::span<const std::uint8_t> face = FallbackFontFace();
  ASSERT_GE(face.size(), 12u);
  // The sfnt version of a TrueType outline face.
  EXPECT_EQ(face[0], 0x00);
  EXPECT_EQ(face[1], 0x01);
  EXPECT_EQ(face[2], 0x00);
  EXPECT_EQ(face[3], 0x00);
}

TEST(FallbackFontFace, IsSmallerThanTheBuildTimeFontFile) {
  if (!std::filesystem::exists(VX_FALLBACK_FONT))
    GTEST_SKIP() << VX_FALLBACK_FONT << " is gone since the build";
  EXPECT_LT(FallbackFontFace().size(), std::filesystem::file_size(VX_FALLBACK_FONT) / 10);
}

// Every glyph at every height the text can ask for near the game's sizes: the same cell height,
// advances, origins and masks from the embedded face as from the whole file.
TEST(FallbackFontFace, RendersEveryGlyphAsTheBuildTimeFontFile) {
  if (!std::filesystem::exists(VX_FALLBACK_FONT))
    GTEST_SKIP() << VX_FALLBACK_FONT << " is gone since the build";
  TtfGlyphRenderer embedded{std::string()};
  TtfGlyphRenderer file{std::string(VX_FALLBACK_FONT)};
  for (int height = 6; height <= 48; ++height) {
    GlyphFont fromEmbedded, fromFile;
    ASSERT_TRUE(embedded.Render(height, fromEmbedded)) << height;
    ASSERT_TRUE(file.Render(height, fromFile)) << height;
    EXPECT_EQ(fromEmbedded.CellHeight, fromFile.CellHeight) << height;
    for (char c = kFirstGlyph; c <= kLastGlyph; ++c) {
      const Glyph& a = fromEmbedded.Glyphs[c - kFirstGlyph];
      const Glyph& b = fromFile.Glyphs[c - kFirstGlyph];
      EXPECT_EQ(a.Advance, b.Advance) << height << " '" << c << "'";
      EXPECT_EQ(a.OriginX, b.OriginX) << height << " '" << c << "'";
      EXPECT_EQ(a.Width, b.Width) << height << " '" << c << "'";
      EXPECT_EQ(a.Height, b.Height) << height << " '" << c << "'";
      EXPECT_EQ(a.Offset, b.Offset) << height << " '" << c << "'";
    }
    // Inked glyphs: a face without them would compare equal with empty masks.
    EXPECT_GT(fromFile.Masks.size(), static_cast<std::size_t>(height)) << height;
    EXPECT_EQ(fromEmbedded.Masks, fromFile.Masks) << height;
  }
}

}  // namespace
}  // namespace vx::assets
