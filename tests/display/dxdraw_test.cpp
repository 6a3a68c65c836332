// When the drawing surface makes the text's font: never before a frame has been shown; then in
// Flip, or, where a frame shows only once its pass returns (a browser), in MakeGlyphs. The frame
// surface's depth: full screen's as asked, a window's the desktop's.
#include "display/dxdraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/canvas_font.h"
#include "platform/headless/headless_backend.h"

namespace vx {
namespace {

class CountingGlyphs final : public GlyphRenderer {
 public:
  void PrepareFace() override {}
  bool Render(int pixelHeight, GlyphFont& font) override {
    heights.push_back(pixelHeight);
    font.CellHeight = pixelHeight;
    return true;
  }
  std::vector<int> heights;
};

struct GlyphCase {
  const char* name;
  bool glyphsInFlip;
  bool lost;             // the display's buffers are lost: no frame is shown
  const char* steps;     // F: Flip, M: MakeGlyphs
  const char* rendered;  // fonts rendered so far, after each step
};

class GlyphTimingTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTimingTest, FontIsMadeOnlyOnceAFrameWasShown) {
  const GlyphCase& c = GetParam();
  CountingGlyphs glyphs;
  GlyphRenderer* const before = CurrentGlyphRenderer();
  SetGlyphRenderer(&glyphs);
  {
    HeadlessBackend backend;
    TDXDraw draw;
    draw.SetBackend(&backend);
    draw.GlyphsInFlip = c.glyphsInFlip;
    draw.Initialize();
    ASSERT_TRUE(draw.Initialized());
    draw.SurfaceCanvas().Font.Size = 22;
    backend.SetLost(c.lost);
    std::string rendered;
    for (const char* step = c.steps; *step != '\0'; ++step) {
      if (*step == 'F') draw.Flip();
      if (*step == 'M') draw.MakeGlyphs();
      rendered += static_cast<char>('0' + glyphs.heights.size());
    }
    EXPECT_EQ(rendered, c.rendered);
  }
  SetGlyphRenderer(before);
  for (int height : glyphs.heights) EXPECT_EQ(height, FontPixelHeight(22));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphTimingTest,
    ::testing::Values(GlyphCase{"InFlip", true, false, "MFMFM", "01111"},
                      GlyphCase{"AfterThePass", false, false, "MFFMFM", "000111"},
                      GlyphCase{"InFlipNothingShown", true, true, "FMF", "000"},
                      GlyphCase{"AfterThePassNothingShown", false, true, "FMFM", "0000"}),
    [](const ::testing::TestParamInfo<GlyphCase>& info) { return std::string(info.param.name); });

class DesktopBackend final : public HeadlessBackend {
 public:
  explicit DesktopBackend(int bits) : bits_(bits) {}
  int WindowBitCount() override { return bits_; }

 private:
  int bits_;
};

TEST(SurfaceDepth, FullScreenTakesTheAskedDepthAndAWindowTheDesktops) {
  struct Case {
    bool fullScreen;
    int asked, desktop, expected;
  } cases[] = {
      {true, 16, 24, 16},   // the start
      {true, 24, 16, 24},   // after a switch
      {false, 16, 24, 24},  // --window: 16 asked, as at the start, yet the desktop's 24
      {false, 24, 24, 24},  // a window after a switch
      {false, 24, 16, 16},  // on a 16-bit desktop
  };
  for (const Case& c : cases) {
    DesktopBackend backend(c.desktop);
    TDXDraw draw;
    draw.SetBackend(&backend);
    if (!c.fullScreen) draw.Options.Exclude(doFullScreen);
    draw.Display.BitCount = c.asked;
    draw.Initialize();
    ASSERT_TRUE(draw.Initialized());
    EXPECT_EQ(draw.Surface().BitCount(), c.expected)
        << (c.fullScreen ? "full screen" : "window") << ", " << c.asked << " asked, desktop "
        << c.desktop;
  }
}

}  // namespace
}  // namespace vx
