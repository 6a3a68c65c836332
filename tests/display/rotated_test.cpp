// The turned draw, on a picture of the sun's size with marked pixels.
#include <gtest/gtest.h>

#include <cstring>

#include "test_picture.h"

namespace vx {
namespace {

constexpr std::uint8_t kPivotMark = 251;   // source (84, 74), the picture's middle
constexpr std::uint8_t kRightMark = 252;   // source (124, 74), 40 pixels right of it
constexpr std::uint8_t kCornerMark = 253;  // source (0..9, 0..9)

class RotatedTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    surface.Create(640, 480, GetParam());
    FillSurface(surface, 0);
    sun = test::MakePicture(169, 148, [](int x, int y) -> std::uint8_t {
      if (x == 84 && y == 74) return kPivotMark;
      if (x == 124 && y == 74) return kRightMark;
      if (x < 10 && y < 10) return kCornerMark;
      if (x == 20 && y == 20) return 0;  // a white hole
      return static_cast<std::uint8_t>(1 + (3 * x + 5 * y) % 240);
    });
    PrepareCopy(sun, surface);
  }
  void Draw(int angle, int x = 90, int y = 70) {
    DrawPictureRotated(surface, sun, x, y, 169, 148, 0, 0.5, 0.5, angle);
  }
  std::uint32_t Mark(std::uint8_t index) const {
    const TRGBQuad& e = sun.Picture.Palette[index];
    return surface.MapColor(e.Red, e.Green, e.Blue);
  }
  TSurface surface;
  TPictureItem sun;
};

TEST_P(RotatedTest, AngleZeroReproducesThePictureInItsBox) {
  Draw(0);
  // Box x 6 to 174, y -4 to 143: the top four rows are above the surface.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int sx = x - 6, sy = y + 4;
      const bool inside = sx >= 0 && sx < 169 && sy < 148;
      const std::uint32_t want =
          inside && !(sx == 20 && sy == 20) ? test::SourceValue(sun, surface, sx, sy) : 0u;
      ASSERT_EQ(surface.GetPixel(x, y), want) << x << "," << y;
    }
  }
}

TEST_P(RotatedTest, TurnsClockwiseAboutThePivot) {
  struct Case {
    int angle;
    int rightMarkX, rightMarkY;  // where source (124, 74) lands
  };
  for (const Case c : {Case{0, 130, 70}, Case{64, 90, 110}, Case{128, 50, 70}, Case{192, 90, 30},
                       Case{256, 130, 70}, Case{-64, 90, 30}}) {
    FillSurface(surface, 0);
    Draw(c.angle);
    EXPECT_EQ(surface.GetPixel(c.rightMarkX, c.rightMarkY), Mark(kRightMark)) << c.angle;
  }
}

TEST_P(RotatedTest, PivotStaysOnThePointAtEveryAngle) {
  for (int angle = 0; angle < 256; ++angle) {
    FillSurface(surface, 0);
    Draw(angle);
    ASSERT_EQ(surface.GetPixel(90, 70), Mark(kPivotMark)) << angle;
  }
}

TEST_P(RotatedTest, UpsideDownAtHalfATurn) {
  Draw(128);
  // The marked top-left corner block ends at the bottom right of the box.
  EXPECT_EQ(surface.GetPixel(90 + 80, 70 + 70), Mark(kCornerMark));
  EXPECT_NE(surface.GetPixel(90 - 80, 70 - 70), Mark(kCornerMark));
}

TEST_P(RotatedTest, AFullTurnGivesTheSamePixels) {
  Draw(0);
  TSurface first = surface;
  FillSurface(surface, 0);
  Draw(256);
  for (int y = 0; y < 480; ++y) {
    ASSERT_EQ(0, std::memcmp(first.Row(y), surface.Row(y), 640 * surface.BytesPerPixel())) << y;
  }
}

TEST_P(RotatedTest, WhiteAndOutsideTheBoxKeepTheSurface) {
  for (int angle : {0, 37, 64, 100, 200}) {
    FillSurface(surface, 0);
    Draw(angle, 300, 240);
    int changed = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (surface.GetPixel(x, y) == 0u) continue;
        ++changed;
        // Every changed pixel lies within the turned box's reach of the pivot.
        const int dx = x - 300, dy = y - 240;
        ASSERT_LE(dx * dx + dy * dy, 113 * 113) << x << "," << y;
      }
    }
    // Nearest-pixel turning keeps the area: every pixel of the box but the white hole,
    // give or take the rounding along the edges.
    EXPECT_NEAR(changed, 169 * 148 - 1, 169 * 148 / 50) << angle;
  }
  FillSurface(surface, 0);
  Draw(0);
  EXPECT_EQ(surface.GetPixel(6 + 20, -4 + 20), 0u);  // the white hole
}

TEST_P(RotatedTest, CutAtTheLeftAndTopEdgesWithoutWrapping) {
  Draw(0, 10, 10);
  EXPECT_EQ(surface.GetPixel(0, 0), test::SourceValue(sun, surface, 74, 64));
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x <= 94 && y <= 83) continue;
      ASSERT_EQ(surface.GetPixel(x, y), 0u) << x << "," << y;
    }
  }
}

TEST_P(RotatedTest, DrawsNothingInTheDegenerateCases) {
  DrawPictureRotated(surface, sun, 90, 70, 0, 148, 0, 0.5, 0.5, 0);
  DrawPictureRotated(surface, sun, 90, 70, 169, 0, 0, 0.5, 0.5, 0);
  DrawPictureRotated(surface, sun, 90, 70, 169, 148, 1, 0.5, 0.5, 0);
  DrawPictureRotated(surface, sun, 5000, 5000, 169, 148, 0, 0.5, 0.5, 0);
  sun.Drawable.reset();
  DrawPictureRotated(surface, sun, 90, 70, 169, 148, 0, 0.5, 0.5, 0);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(surface.GetPixel(x, y), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, RotatedTest, ::testing::Values(16, 24));

}  // namespace
}  // namespace vx
