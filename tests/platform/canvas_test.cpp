// Text on the frame surface: the cell's place and height, solid glyphs as the font draws them,
// and the clear brush leaving everything but the letters alone.
#include "display/canvas.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/canvas_font.h"
#include "display/surface.h"
#include "platform/font.h"

namespace vx {
namespace {

constexpr std::uint32_t kBlue = 0x0000FF;

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y);
    right = std::max(right, x), bottom = std::max(bottom, y);
  }
};

class CanvasTest : public ::testing::Test {
 protected:
  void SetUpSurface(int bitCount, std::uint32_t rgb) {
    surface.Create(640, 480, bitCount);
    FillSurface(surface, surface.MapColor(rgb >> 16, (rgb >> 8) & 255, rgb & 255));
    canvas.Attach(&surface);
    canvas.Font.Size = 22;
    canvas.Font.Color = clBlack;
  }
  // The cell height of the face at the game's size, straight from the font.
  static int ExpectedCellHeight() {
    EXPECT_EQ(TTF_Init(), 0);
    FontPtr font = OpenTextFace(ChooseFontFace(), FontPixelHeight(22));
    EXPECT_NE(font, nullptr);
    const int height = font ? TTF_FontHeight(font.get()) : 0;
    font.reset();
    TTF_Quit();
    return height;
  }
  Box Where(std::uint32_t rgb) {
    Box box;
    for (int y = 0; y < surface.Height(); ++y)
      for (int x = 0; x < surface.Width(); ++x)
        if (surface.GetRGB(x, y) == rgb) box.Add(x, y);
    return box;
  }

  TSurface surface;
  TCanvas canvas;
};

TEST(CanvasFont, TwentyTwoPointsAreTwentyNinePixels) {
  EXPECT_EQ(FontPixelHeight(22), 29);
  EXPECT_EQ(FontPixelHeight(8), 11);
  EXPECT_EQ(FontPixelHeight(9), 12);
}

TEST_F(CanvasTest, CellTopLeftIsAtThePointAndItsHeightIsTheFontsInEveryFormat) {
  const int cellHeight = ExpectedCellHeight();
  ASSERT_GT(cellHeight, 29);  // the cell holds the 29-pixel characters and their leading
  for (int bitCount : {16, 24}) {
    SetUpSurface(bitCount, clWhite);
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = kBlue;
    canvas.TextOut(240, 220, "LEVEL : 10");
    const Box cell = Where(kBlue);
    EXPECT_EQ(cell.left, 240) << bitCount;
    EXPECT_EQ(cell.top, 220) << bitCount;
    EXPECT_EQ(cell.bottom - cell.top + 1, cellHeight) << bitCount;
    const Box ink = Where(0x000000);
    EXPECT_GE(ink.left, 240) << bitCount;
    EXPECT_GT(ink.top, 220) << bitCount;  // capitals start below the cell's top
    EXPECT_LE(ink.bottom, cell.bottom) << bitCount;
    EXPECT_LE(ink.right, cell.right) << bitCount;
  }
}

TEST_F(CanvasTest, ClearBrushChangesOnlyTheLettersPixels) {
  SetUpSurface(16, kBlue);
  canvas.Brush.Style = bsClear;
  canvas.TextOut(240, 220, "LEVEL : 10");
  const Box ink = Where(0x000000);
  ASSERT_GT(ink.right, ink.left);
  long blueInside = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      const std::uint32_t rgb = surface.GetRGB(x, y);
      ASSERT_TRUE(rgb == kBlue || rgb == 0) << x << "," << y;  // solid glyphs: no blending
      if (rgb == kBlue && x > ink.left && x < ink.right && y > ink.top && y < ink.bottom)
        ++blueInside;
    }
  }
  EXPECT_GT(blueInside, 100);  // the ground shows between and inside the letters
}

TEST_F(CanvasTest, GlyphsLandWhereTheFontPutsThemInALine) {
  SetUpSurface(24, clWhite);
  canvas.Brush.Style = bsClear;
  const char* text = "LEVEL : 1234567890 jy,Wg";
  canvas.TextOut(10, 5, text);

  ASSERT_EQ(TTF_Init(), 0);
  FontPtr face = OpenTextFace(ChooseFontFace(), FontPixelHeight(22));
  TTF_Font* font = face.get();
  ASSERT_NE(font, nullptr);
  TTF_SetFontKerning(font, 0);
  SDL_Surface* line = TTF_RenderUTF8_Solid(font, text, SDL_Color{0, 0, 0, 255});
  ASSERT_NE(line, nullptr);
  long differing = 0, inked = 0;
  for (int y = 0; y < line->h; ++y) {
    for (int x = 0; x < line->w; ++x) {
      const bool expected = static_cast<const Uint8*>(line->pixels)[y * line->pitch + x] != 0;
      const bool drawn = surface.GetRGB(10 + x, 5 + y) == 0;
      differing += expected != drawn;
      inked += expected;
    }
  }
  SDL_FreeSurface(line);
  face.reset();
  TTF_Quit();
  EXPECT_GT(inked, 500);
  EXPECT_EQ(differing, 0);
}

TEST_F(CanvasTest, TextOutHoldsTheSurfaceUntilReleased) {
  SetUpSurface(16, clWhite);
  EXPECT_FALSE(canvas.Held());
  canvas.Release();  // nothing held: nothing happens
  EXPECT_FALSE(canvas.Held());
  canvas.TextOut(0, 0, "1");
  EXPECT_TRUE(canvas.Held());
  canvas.Release();
  EXPECT_FALSE(canvas.Held());
}

TEST_F(CanvasTest, WithoutASurfaceNothingIsDrawn) {
  SetUpSurface(16, clWhite);
  canvas.Attach(nullptr);
  canvas.TextOut(0, 0, "LEVEL");
  EXPECT_FALSE(canvas.Held());
  EXPECT_EQ(Where(0x000000).right, -1);
}

TEST_F(CanvasTest, TextPastTheEdgesIsClipped) {
  // The same text on a surface 100 pixels larger on every side is the unclipped reference.
  const struct { int x, y; } places[] = {{600, 460}, {-30, -10}};
  for (const auto& place : places) {
    TSurface large;
    large.Create(840, 680, 24);
    FillSurface(large, 0xFFFFFF);
    TCanvas reference;
    reference.Attach(&large);
    reference.Brush.Style = bsClear;
    reference.Font.Size = 22;
    reference.TextOut(place.x + 100, place.y + 100, "LEVEL : 10");

    SetUpSurface(24, clWhite);
    canvas.Brush.Style = bsClear;
    canvas.TextOut(place.x, place.y, "LEVEL : 10");
    long inked = 0, differing = 0;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) {
        inked += surface.GetRGB(x, y) == 0;
        differing += surface.GetRGB(x, y) != large.GetRGB(x + 100, y + 100);
      }
    }
    EXPECT_GT(inked, 0) << place.x;
    EXPECT_EQ(differing, 0) << place.x;
  }
}

// With no face from the system (fontconfig matching none, or a file SDL_ttf cannot read) the
// banner is still drawn, in the face built into the program: DejaVu Sans, as its file draws it.
TEST_F(CanvasTest, WithoutASystemFaceTheBannerIsDrawnInTheBuiltInFace) {
  const auto draw = [](const std::string& face) {
    TtfGlyphRenderer renderer(face);
    SetGlyphRenderer(&renderer);
    TSurface target;
    target.Create(640, 480, 16);
    FillSurface(target, target.MapColor(255, 255, 255));
    TCanvas text;
    text.Attach(&target);
    text.Brush.Style = bsClear;
    text.Font.Size = 22;
    text.TextOut(240, 220, "LEVEL : 2");
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x) pixels.push_back(target.GetRGB(x, y));
    SetGlyphRenderer(nullptr);
    return pixels;
  };
  const std::vector<std::uint32_t> none = draw("");
  EXPECT_GT(std::count(none.begin(), none.end(), 0u), 100);
  EXPECT_EQ(draw("/nonexistent/face.ttf"), none);
  EXPECT_EQ(draw("/proc/self/exe"), none);  // a file, but no font
  if (std::filesystem::exists(VX_FALLBACK_FONT)) {
    EXPECT_EQ(draw(VX_FALLBACK_FONT), none);
  }
}

}  // namespace
}  // namespace vx
