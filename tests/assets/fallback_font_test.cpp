// The embedded fallback face: a TrueType face holding only the glyphs the text uses, which draws
// every one of them exactly as the font file it was cut from.
#include "assets/fallback_font.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "display/canvas_font.h"
#include "platform/font.h"
#include "port/i18n.h"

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

// The code points of UTF-8 text (the catalogue reader took only valid UTF-8).
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points.push_back(c);
    i += length;
  }
  return points;
}

// The messages over the picture are drawn in the embedded face in the player's language: every
// character of every shipped translation (the catalogues the build made from po/*.po) has its
// glyph there, and a letter outside it fails here rather than as a box on the screen.
TEST(FallbackFontFace, HasEveryLetterOfEveryTranslation) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const std::span<const std::uint8_t> face = FallbackFontFace();
  TTF_Font* font =
      TTF_OpenFontRW(SDL_RWFromConstMem(face.data(), static_cast<int>(face.size())), 1, 20);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  // The letters asked for first: a face that lost them fails even if the translations change.
  std::string text = "áčďéěíňóřšťúůýž ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ äöüß ÄÖÜ „“ – …";
  std::size_t languages = 0;
  for (std::string_view language : ShippedLanguages()) {
    const std::filesystem::path file = std::filesystem::path(VX_LOCALE_DIR) /
                                       std::string(language) / "LC_MESSAGES" / "vondrelix.mo";
    std::string why;
    const std::optional<Catalog> catalog = Catalog::Load(file, &why);
    ASSERT_TRUE(catalog) << file << ": " << why;
    for (const auto& [id, str] : catalog->Entries()) text.append(str).append(id);
    // The menu's Language names each in itself, outside the catalogues.
    text.append(LanguageName(language));
    ++languages;
  }
  EXPECT_GE(languages, 2u);
  std::size_t checked = 0;
  for (char32_t c : CodePoints(text)) {
    if (c == '\n') continue;
    EXPECT_NE(TTF_GlyphIsProvided32(font, c), 0) << "U+" << std::hex << static_cast<unsigned>(c);
    ++checked;
  }
  EXPECT_GT(checked, 1000u);
  // And one it was never given, so that the check itself is known to fail.
  EXPECT_EQ(TTF_GlyphIsProvided32(font, 0x0416), 0);  // Cyrillic Zhe
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
}  // namespace vx::assets
