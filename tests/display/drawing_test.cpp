// The white fill and the colour-keyed, clipped picture draw.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

#include "test_picture.h"

namespace vx {
namespace {

// The value is read back both raw and as a colour: at 16 bits a full channel must expand to 255
// again, not to a slightly darker white.
TEST(FillSurface, WhiteInEveryFormat) {
  struct Case {
    int bitCount;
    std::uint32_t pixel;  // what 0xFFFFFF becomes
  };
  for (const Case c : {Case{16, 0xFFFF}, Case{24, 0xFFFFFF}}) {
    TSurface surface;
    surface.Create(7, 5, c.bitCount);
    FillSurface(surface, 0xFFFFFF);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 7; ++x) {
        ASSERT_EQ(surface.GetPixel(x, y), c.pixel) << c.bitCount << " bits at " << x << "," << y;
        ASSERT_EQ(surface.GetRGB(x, y), 0xFFFFFFu) << c.bitCount << " bits";
      }
    }
  }
}

// The fill value is a raw pixel, not a colour to convert: 16 bits keep 0x5678 and 24 bits keep
// 0x345678. The pixel checked is the last one, so the fill must reach the end of the surface.
TEST(FillSurface, TakesTheLowBitsOfTheValue) {
  TSurface s16, s24;
  s16.Create(3, 2, 16);
  s24.Create(3, 2, 24);
  FillSurface(s16, 0x12345678);
  FillSurface(s24, 0x12345678);
  EXPECT_EQ(s16.GetPixel(2, 1), 0x5678u);
  EXPECT_EQ(s24.GetPixel(2, 1), 0x345678u);
}

// A fill of the value the last fill left writes only the tiles written since: whatever was drawn
// in between, at the edges, turned or clipped, through a copy or after another colour, the
// surface must end as a whole fill would leave it.
TEST(FillSurface, RefillRestoresEverythingDrawnSinceTheLastFill) {
  const auto shape = [] {
    return test::MakePicture(37, 21, [](int x, int y) {
      return static_cast<std::uint8_t>((x + y) % 5 == 0 ? 0 : 1 + (x * 3 + y) % 250);
    });
  };
  struct Case {
    const char* what;
    std::function<void(TSurface&, const TPictureItem&)> draw;
  } cases[] = {
      {"nothing", [](TSurface&, const TPictureItem&) {}},
      {"a picture inside", [](TSurface& s, const TPictureItem& p) { DrawPicture(s, p, 20, 9, 0); }},
      {"clipped at every edge",
       [](TSurface& s, const TPictureItem& p) {
         for (const auto& [x, y] : {std::pair{-30, -10}, {90, -10}, {-30, 60}, {90, 60}})
           DrawPicture(s, p, x, y, 0);
       }},
      {"turned",
       [](TSurface& s, const TPictureItem& p) {
         DrawPictureRotated(s, p, 50, 35, 37, 21, 0, 0.5, 0.5, 45);
       }},
      {"single pixels, the last one too",
       [](TSurface& s, const TPictureItem&) {
         s.SetPixel(0, 0, 1);
         s.SetPixel(s.Width() - 1, s.Height() - 1, 2);
       }},
      {"another fill in between",
       [](TSurface& s, const TPictureItem& p) {
         FillSurface(s, 0x123456);
         DrawPicture(s, p, 3, 3, 0);
       }},
  };
  for (const int bits : {16, 24}) {
    for (const Case& c : cases) {
      // A size whose last tile column and band are partial.
      TSurface surface, whole;
      surface.Create(101, 67, bits);
      whole.Create(101, 67, bits);
      TPictureItem picture = shape();
      PrepareCopy(picture, surface);
      FillSurface(whole, 0xFFFFFF);
      for (const bool throughCopy : {false, true}) {
        FillSurface(surface, 0xFFFFFF);
        c.draw(surface, picture);
        TSurface copy = surface;
        TSurface& refilled = throughCopy ? copy : surface;
        FillSurface(refilled, 0xFFFFFF);
        for (int y = 0; y < refilled.Height(); ++y)
          ASSERT_EQ(0, std::memcmp(refilled.Row(y), whole.Row(y),
                                   static_cast<std::size_t>(refilled.Width()) * (bits / 8)))
              << bits << " bits, " << c.what << (throughCopy ? " (a copy)" : "") << ", row " << y;
      }
    }
  }
}

// Runs every test at each colour depth. The surface and picture are built anew for each test, so
// one may change them, even drop the picture's copy, without affecting the next.
class DrawPictureTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    surface.Create(640, 480, GetParam());
    FillSurface(surface, 0xFFFFFF);
    background = surface.GetPixel(0, 0);
    // A 55 x 77 picture, the bomb's size, opaque everywhere but one white hole at (3, 3).
    bomb = test::MakePicture(55, 77, [](int x, int y) {
      // The remainder is at most 249, so adding 1 gives indices 1 to 250 and never the 0 kept for
      // the hole.
      return static_cast<std::uint8_t>(x == 3 && y == 3 ? 0 : 1 + (x + 7 * y) % 250);
    });
    // Must follow Create, as the copy is made for this surface; without it DrawPicture draws
    // nothing.
    PrepareCopy(bomb, surface);
  }
  // Columns and rows of the surface that the draw changed.
  std::pair<int, int> CountChanged() const {
    // Leaving the inner loop at the first changed pixel counts each column or row once, so the
    // hole at (3, 3) does not lower the totals.
    int columns = 0, rows = 0;
    for (int x = 0; x < surface.Width(); ++x) {
      for (int y = 0; y < surface.Height(); ++y) {
        if (surface.GetPixel(x, y) != background) {
          ++columns;
          break;
        }
      }
    }
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) {
        if (surface.GetPixel(x, y) != background) {
          ++rows;
          break;
        }
      }
    }
    return {columns, rows};
  }
  TSurface surface;
  std::uint32_t background = 0;
  TPictureItem bomb;
};

TEST_P(DrawPictureTest, ClipsAtEveryEdge) {
  struct Case {
    int x, y;
    int columns, rows;  // visible
  };
  // At x = -54 the 55 columns end at surface column 0, so one shows; at -55 none does. The two int
  // extremes check that adding the width or negating the position does not overflow into a visible
  // draw.
  const Case cases[] = {
      {-54, 100, 1, 77}, {-55, 100, 0, 0}, {639, 100, 1, 77},          {640, 100, 0, 0},
      {100, -76, 55, 1}, {100, -77, 0, 0}, {100, 479, 55, 1},          {100, 480, 0, 0},
      {-54, -76, 1, 1},  {0, 0, 55, 77},   {-2147483647 - 1, 0, 0, 0}, {2147483647, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Without a fresh fill the previous case's pixels would be counted too.
    FillSurface(surface, 0xFFFFFF);
    DrawPicture(surface, bomb, c.x, c.y, 0);
    EXPECT_EQ(CountChanged(), std::make_pair(c.columns, c.rows)) << "at " << c.x << "," << c.y;
  }
  // The one visible column at the left edge is the picture's rightmost one.
  FillSurface(surface, 0xFFFFFF);
  DrawPicture(surface, bomb, -54, 0, 0);
  // Surface column 0 shows source column 0 - (-54) = 54.
  EXPECT_EQ(surface.GetPixel(0, 10), test::SourceValue(bomb, surface, 54, 10));
  EXPECT_EQ(surface.GetPixel(1, 10), background);
}

TEST_P(DrawPictureTest, CopiesPixelsAndLeavesWhiteOut) {
  FillSurface(surface, 0);  // black, so that left-out white shows as untouched black
  DrawPicture(surface, bomb, 10, 20, 0);
  for (int y = 0; y < 77; ++y) {
    for (int x = 0; x < 55; ++x) {
      const std::uint32_t want = x == 3 && y == 3 ? 0 : test::SourceValue(bomb, surface, x, y);
      ASSERT_EQ(surface.GetPixel(10 + x, 20 + y), want) << x << "," << y;
    }
  }
  // Columns 9 and 65 are the neighbours just outside the picture, which covers 10 to 64.
  EXPECT_EQ(surface.GetPixel(9, 20), 0u);
  EXPECT_EQ(surface.GetPixel(65, 20), 0u);
}

TEST_P(DrawPictureTest, DrawsNothingWithoutACopyOrWithAnotherPattern) {
  DrawPicture(surface, bomb, 0, 0, 1);
  DrawPicture(surface, bomb, 0, 0, -1);
  // Pattern 0 is the one that draws in the other tests, so here only the missing copy can stop it.
  bomb.Drawable.reset();
  DrawPicture(surface, bomb, 0, 0, 0);
  EXPECT_EQ(CountChanged(), std::make_pair(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawPictureTest, ::testing::Values(16, 24));

}  // namespace
}  // namespace vx
