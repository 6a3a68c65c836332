// The changed-rectangle finder against a pixel-by-pixel comparison of two frames.
#include "display/changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace vx {
namespace {

constexpr int kW = ChangeFinder::kTileWidth;
constexpr int kH = ChangeFinder::kTileHeight;

// Pixel by pixel: the tiles that hold a changed pixel.
std::set<std::pair<int, int>> ChangedTiles(const TSurface& before, const TSurface& after, int width,
                                           int height) {
  std::set<std::pair<int, int>> tiles;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (before.GetPixel(x, y) != after.GetPixel(x, y)) tiles.insert({x / kW, y / kH});
  return tiles;
}

// The tiles the rectangles cover; every rectangle must be made of whole tiles (clipped at the
// picture's edge) and no two may overlap.
std::set<std::pair<int, int>> CoveredTiles(const std::vector<Rect>& rects, int width, int height) {
  std::set<std::pair<int, int>> tiles;
  std::vector<int> count(static_cast<std::size_t>(width) * height, 0);
  for (const Rect& r : rects) {
    EXPECT_EQ(r.X % kW, 0);
    EXPECT_EQ(r.Y % kH, 0);
    EXPECT_TRUE((r.X + r.Width) % kW == 0 || r.X + r.Width == width);
    EXPECT_TRUE((r.Y + r.Height) % kH == 0 || r.Y + r.Height == height);
    for (int y = r.Y; y < r.Y + r.Height; ++y)
      for (int x = r.X; x < r.X + r.Width; ++x) {
        EXPECT_EQ(++count[static_cast<std::size_t>(y) * width + x], 1)
            << "overlap at " << x << "," << y;
        tiles.insert({x / kW, y / kH});
      }
  }
  return tiles;
}

TEST(ChangeFinder, ReportsExactlyTheTilesThatChanged) {
  // A picture whose last tile column and band are partial, inside a larger surface.
  constexpr int width = 100, height = 50;
  std::mt19937 random(3);
  for (int bits : {16, 24}) {
    TSurface frame;
    frame.Create(width + 3, height + 1, bits);
    ChangeFinder finder;
    const std::vector<Rect> first = finder.Find(frame, width, height);
    EXPECT_EQ(first, (std::vector<Rect>{Rect{0, 0, width, height}}));
    for (int round = 0; round < 200; ++round) {
      TSurface before = frame;
      const int changes = static_cast<int>(random() % 12);
      for (int i = 0; i < changes; ++i) {
        // Spots and short runs; changes outside the picture must not count.
        const int x = static_cast<int>(random() % (width + 3)),
                  y = static_cast<int>(random() % (height + 1));
        const int run = 1 + static_cast<int>(random() % 40);
        for (int k = 0; k < run && x + k < width + 3; ++k)
          frame.SetPixel(x + k, y, frame.GetPixel(x + k, y) ^ (1u << (random() % bits)));
      }
      const std::vector<Rect> rects = finder.Find(frame, width, height);
      EXPECT_EQ(CoveredTiles(rects, width, height), ChangedTiles(before, frame, width, height))
          << bits << " bits, round " << round;
    }
    EXPECT_TRUE(finder.Find(frame, width, height).empty()) << "the same frame again";
    finder.Reset();
    EXPECT_EQ(finder.Find(frame, width, height), (std::vector<Rect>{Rect{0, 0, width, height}}));
  }
}

// Given the same surface again, only tiles marked written since the last look are compared, so a
// write that was not marked goes unseen; a copy is another surface and is compared whole.
TEST(ChangeFinder, ComparesOnlyTheTilesWrittenSinceOnTheSameSurface) {
  constexpr int width = 8 * kW, height = 4 * kH;
  for (int bits : {16, 24}) {
    TSurface frame;
    frame.Create(width, height, bits);
    ChangeFinder finder;
    finder.Find(frame, width, height);
    frame.SetPixel(kW + 2, 1, 0x1234);  // marked
    // Unmarked, in another tile: drawing code that forgot its mark would look like this.
    frame.WritableRow(2 * kH + 3)[5 * kW * (bits / 8)] ^= 0xFF;
    EXPECT_EQ(finder.Find(frame, width, height), (std::vector<Rect>{Rect{kW, 0, kW, kH}}))
        << bits << " bits";
    frame.WritableRow(2 * kH + 3)[5 * kW * (bits / 8)] ^= 0x0F;
    const TSurface copy = frame;
    EXPECT_EQ(finder.Find(copy, width, height), (std::vector<Rect>{Rect{5 * kW, 2 * kH, kW, kH}}))
        << bits << " bits, a copy";
    // A tile marked but holding what it held is not reported.
    frame.SetPixel(3, 3, frame.GetPixel(3, 3));
    finder.Find(frame, width, height);
    frame.SetPixel(3, 3, frame.GetPixel(3, 3));
    EXPECT_TRUE(finder.Find(frame, width, height).empty()) << bits << " bits";
  }
}

TEST(ChangeFinder, MergesRunsAlongABandAndTheSameSpanDownwards) {
  // Positions in tiles (column, band) plus a pixel offset inside the tile; the picture is
  // 6 tiles and 4 pixels wide, 3 bands and 2 rows high.
  constexpr int width = 6 * kW + 4, height = 3 * kH + 2;
  struct Spot {
    int column, band, dx, dy;
  };
  struct Case {
    const char* what;
    std::vector<Spot> spots;
    std::vector<Rect> rects;
  } cases[] = {
      {"one pixel", {{1, 1, 3, 2}}, {{kW, kH, kW, kH}}},
      {"neighbouring tiles", {{0, 0, 5, 0}, {1, 0, 0, 3}}, {{0, 0, 2 * kW, kH}}},
      {"a gap between", {{0, 0, 5, 0}, {2, 0, 1, 3}}, {{0, 0, kW, kH}, {2 * kW, 0, kW, kH}}},
      {"the same span down three bands",
       {{1, 0, 1, 1}, {1, 1, kW - 1, 4}, {1, 2, 0, 0}},
       {{kW, 0, kW, 3 * kH}}},
      {"a different span below",
       {{1, 0, 1, 1}, {0, 1, 5, 4}, {1, 1, 0, 4}},
       {{kW, 0, kW, kH}, {0, kH, 2 * kW, kH}}},
      {"the edge tiles, clipped", {{6, 3, 3, 1}}, {{6 * kW, 3 * kH, 4, 2}}},
  };
  for (const Case& c : cases) {
    TSurface frame;
    frame.Create(width, height, 16);
    ChangeFinder finder;
    finder.Find(frame, width, height);
    for (const Spot& s : c.spots) frame.SetPixel(s.column * kW + s.dx, s.band * kH + s.dy, 0xFFFF);
    std::vector<Rect> rects = finder.Find(frame, width, height);
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
      return std::pair(a.Y, a.X) < std::pair(b.Y, b.X);
    });
    EXPECT_EQ(rects, c.rects) << c.what;
  }
}

}  // namespace
}  // namespace vx
