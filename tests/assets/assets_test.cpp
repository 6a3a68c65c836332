// The embedded pictures and the icon: sizes, order, colour tables and the white regions that
// the game's drawing relies on. The BMPs are read with the game's own decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "assets/pictures.h"
#include "platform/drawing.h"

namespace {

using vx::assets::EmbeddedFile;

struct Rgb {
  int R, G, B;
  bool operator==(const Rgb&) const = default;
  auto operator<=>(const Rgb&) const = default;
};

constexpr Rgb kWhite{255, 255, 255};

// A decoded palettized BMP: the table and one index per pixel, rows top-down.
struct Bitmap {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 0;
  std::vector<Rgb> Table;
  std::vector<std::uint8_t> Indices;

  int At(int x, int y) const { return Indices[static_cast<std::size_t>(y) * Width + x]; }
};

std::uint32_t U32(const EmbeddedFile& f, std::size_t at) {
  return f.Data[at] | f.Data[at + 1] << 8 | f.Data[at + 2] << 16 |
         static_cast<std::uint32_t>(f.Data[at + 3]) << 24;
}
std::uint16_t U16(const EmbeddedFile& f, std::size_t at) {
  return static_cast<std::uint16_t>(f.Data[at] | f.Data[at + 1] << 8);
}

// Checks the file layout the build script writes (an uncompressed bottom-up BMP of 4 or 8 bits
// a pixel with a 40-byte info header and a full table), then reads it with the game's decoder.
Bitmap Read(const EmbeddedFile& f) {
  Bitmap bmp;
  EXPECT_GE(f.Size, 54u) << f.Name;
  if (f.Size < 54) return bmp;
  EXPECT_EQ(f.Data[0], 'B');
  EXPECT_EQ(f.Data[1], 'M');
  EXPECT_EQ(U32(f, 2), f.Size) << "file size field";
  EXPECT_EQ(U32(f, 14), 40u) << "BITMAPINFOHEADER";
  EXPECT_GT(static_cast<std::int32_t>(U32(f, 22)), 0) << "rows stored bottom-up";
  EXPECT_EQ(U16(f, 26), 1) << "planes";
  bmp.BitsPerPixel = U16(f, 28);
  EXPECT_EQ(U32(f, 30), 0u) << "BI_RGB, no compression";
  EXPECT_EQ(U32(f, 46), 0u) << "colours-used 0: a full table";
  if (bmp.BitsPerPixel != 4 && bmp.BitsPerPixel != 8) return bmp;
  const std::size_t entries = std::size_t{1} << bmp.BitsPerPixel;
  EXPECT_EQ(U32(f, 10), 54 + 4 * entries);
  for (std::size_t i = 0; i < entries; ++i) {
    EXPECT_EQ(f.Data[54 + 4 * i + 3], 0) << "reserved byte of entry " << i;
  }

  const vx::TBitmap decoded = vx::DecodeBitmap(f.Data, f.Size);
  for (std::size_t i = 0; i < entries; ++i) {
    const vx::TRGBQuad& e = decoded.Palette[i];
    bmp.Table.push_back({e.Red, e.Green, e.Blue});
  }
  bmp.Width = decoded.Width;
  bmp.Height = decoded.Height;
  bmp.Indices = decoded.Indices;
  return bmp;
}

struct Box {
  int Left, Top, Right, Bottom;  // inclusive
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "columns " << b.Left << ".." << b.Right << ", rows " << b.Top << ".." << b.Bottom;
}

// The smallest box holding every pixel that is drawn (not index 0).
Box DrawnBox(const Bitmap& bmp) {
  Box box{bmp.Width, bmp.Height, -1, -1};
  for (int y = 0; y < bmp.Height; ++y) {
    for (int x = 0; x < bmp.Width; ++x) {
      if (bmp.At(x, y) != 0) {
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x),
               std::max(box.Bottom, y)};
      }
    }
  }
  return box;
}

std::set<Rgb> UsedColours(const Bitmap& bmp) {
  std::set<Rgb> used;
  for (std::uint8_t i : bmp.Indices) used.insert(bmp.Table[i]);
  return used;
}

// The list of assets/pictures.h: the binding order, the names and the sizes the files must have.
using vx::kPictureCount;
using vx::kPictureList;

const Bitmap& Picture(int index) {
  static const std::vector<Bitmap> decoded = [] {
    std::vector<Bitmap> all;
    for (const EmbeddedFile& f : vx::assets::kPictures) all.push_back(Read(f));
    return all;
  }();
  return decoded[index];
}

int IndexOf(const std::string& name) {
  for (int i = 0; i < kPictureCount; ++i) {
    if (name == kPictureList[i].Name) return i;
  }
  ADD_FAILURE() << "no picture " << name;
  return 0;
}

class EachPicture : public ::testing::TestWithParam<int> {};

TEST_P(EachPicture, HasItsNameAndSizeAtItsIndex) {
  const vx::PictureInfo& want = kPictureList[GetParam()];
  const EmbeddedFile& file = vx::assets::kPictures[GetParam()];
  ASSERT_NE(file.Name, nullptr);
  EXPECT_STREQ(file.Name, want.Name);
  const Bitmap& bmp = Picture(GetParam());
  EXPECT_EQ(bmp.BitsPerPixel, 8);
  EXPECT_EQ(bmp.Width, want.Width);
  EXPECT_EQ(bmp.Height, want.Height);
}

TEST_P(EachPicture, TableStartsWithTheEightFixedColoursAndOnlyEntryZeroIsWhite) {
  const Bitmap& bmp = Picture(GetParam());
  ASSERT_EQ(bmp.Table.size(), 256u);
  const std::array<Rgb, 8> fixed{{kWhite,
                                  {255, 255, 0},
                                  {255, 0, 255},
                                  {255, 0, 0},
                                  {0, 255, 255},
                                  {0, 255, 0},
                                  {0, 0, 255},
                                  {0, 0, 0}}};
  for (std::size_t i = 0; i < fixed.size(); ++i) EXPECT_EQ(bmp.Table[i], fixed[i]) << "entry " << i;
  for (std::size_t i = 1; i < bmp.Table.size(); ++i) {
    EXPECT_NE(bmp.Table[i], kWhite) << "entry " << i << " is a second white";
  }
}

// Hard edges: a pale pixel next to white would escape the colour key and show as a speck.
TEST_P(EachPicture, DrawsNoPaleNearWhitePixel) {
  const Bitmap& bmp = Picture(GetParam());
  for (const Rgb& c : UsedColours(bmp)) {
    if (c == kWhite) continue;
    EXPECT_FALSE(c.R >= 224 && c.G >= 224 && c.B >= 224)
        << "(" << c.R << "," << c.G << "," << c.B << ") in " << kPictureList[GetParam()].Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, EachPicture, ::testing::Range(0, int{kPictureCount}),
                         [](const auto& info) {
                           return std::string(kPictureList[info.param].Name);
                         });

// Building the display colour table takes entries 8..247 from "sun" only if each of them is new.
TEST(SunTable, Entries8To247AreDistinctAndNotAmongTheDisplayTablesFixedColours) {
  const std::set<Rgb> displayFixed{{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                   {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                   {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                   {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, kWhite};
  const Bitmap& sun = Picture(IndexOf("sun"));
  ASSERT_EQ(sun.Table.size(), 256u);
  std::set<Rgb> seen;
  for (int i = 8; i <= 247; ++i) {
    const Rgb& c = sun.Table[i];
    EXPECT_EQ(displayFixed.count(c), 0u) << "entry " << i;
    EXPECT_TRUE(seen.insert(c).second) << "entry " << i << " repeats an earlier one";
  }
}

// Where the game lines pictures up, the drawn part has to sit exactly there.
struct ExtentCase {
  const char* Name;
  Box Drawn;
};
void PrintTo(const ExtentCase& c, std::ostream* os) {
  *os << c.Name;
}
class DrawnExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(DrawnExtent, MatchesTheDesign) {
  EXPECT_EQ(DrawnBox(Picture(IndexOf(GetParam().Name))), GetParam().Drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DrawnExtent,
    ::testing::Values(ExtentCase{"buum1", {14, 197, 100, 271}},
                      ExtentCase{"buum2", {0, 125, 125, 273}},
                      ExtentCase{"buum3", {0, 0, 158, 273}},
                      // The sea's waves lie in rows 6 to 39 and run across the whole width.
                      ExtentCase{"more", {0, 6, 639, 39}},
                      // The figures that fill their frames touch all four edges.
                      ExtentCase{"sun", {0, 0, 168, 147}}, ExtentCase{"jet", {0, 0, 220, 117}},
                      ExtentCase{"slepka", {0, 0, 90, 95}}),
    [](const auto& info) { return std::string(info.param.Name); });

// White is left out when a picture is drawn, so a white pocket inside a figure is a hole through
// which the scenery shows. The gaps that are meant (between the hen's legs, between the waves) are
// larger or open onto the picture's edge.
struct Pocket {
  int X, Y;  // its first pixel, row by row
  int Size;
  bool operator==(const Pocket&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pocket& p) {
  return os << p.Size << " px at (" << p.X << ", " << p.Y << ")";
}

// The 4-connected white regions that stay clear of the border and have fewer than `limit` pixels.
std::vector<Pocket> SmallWhitePockets(const Bitmap& bmp, int limit) {
  std::vector<Pocket> pockets;
  std::vector<bool> seen(bmp.Indices.size());
  std::vector<int> todo;
  for (int start = 0; start < static_cast<int>(bmp.Indices.size()); ++start) {
    if (seen[start] || bmp.Indices[start] != 0) continue;
    seen[start] = true;
    todo.push_back(start);
    int size = 0;
    bool open = false;
    while (!todo.empty()) {
      const int at = todo.back();
      todo.pop_back();
      ++size;
      const int x = at % bmp.Width, y = at / bmp.Width;
      open = open || x == 0 || y == 0 || x == bmp.Width - 1 || y == bmp.Height - 1;
      for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
        if (nx < 0 || ny < 0 || nx >= bmp.Width || ny >= bmp.Height) continue;
        const int next = ny * bmp.Width + nx;
        if (seen[next] || bmp.Indices[next] != 0) continue;
        seen[next] = true;
        todo.push_back(next);
      }
    }
    if (!open && size < limit) pockets.push_back({start % bmp.Width, start / bmp.Width, size});
  }
  return pockets;
}

constexpr int kHoleLimit = 10;

// '.' white, '#' drawn: holes of 1 and 3 pixels, a 1-pixel one that meets the 3-pixel one only
// at a corner (so a region of its own), an enclosed gap of 10 pixels and a notch open to the edge.
TEST(Holes, OnlySmallEnclosedWhiteRegionsAreFound) {
  const std::vector<std::string> rows{"################",  //
                                      "#.##.###.....###",  //
                                      "####..##.....###",  //
                                      "######.#######.#",  //
                                      "##############.#",  //
                                      "##############.#"};
  Bitmap bmp;
  bmp.Width = 16;
  bmp.Height = static_cast<int>(rows.size());
  for (const std::string& row : rows) {
    for (int x = 0; x < bmp.Width; ++x) bmp.Indices.push_back(row[x] == '.' ? 0 : 7);
  }
  EXPECT_EQ(SmallWhitePockets(bmp, kHoleLimit),
            (std::vector<Pocket>{{1, 1, 1}, {4, 1, 3}, {6, 3, 1}}));
}

class NoHoles : public ::testing::TestWithParam<const char*> {};

TEST_P(NoHoles, NoSmallWhitePocketInsideTheFigure) {
  for (const Pocket& p : SmallWhitePockets(Picture(IndexOf(GetParam())), kHoleLimit)) {
    ADD_FAILURE() << GetParam() << ": hole of " << p;
  }
}

// The nine drawn over the scenery; the intro is drawn over plain white, where the counters of its
// small letters show white as they should.
INSTANTIATE_TEST_SUITE_P(Pictures, NoHoles,
                         ::testing::Values("sun", "buum1", "buum2", "buum3", "jet", "slepka",
                                           "more", "poust", "bomba"),
                         [](const auto& info) { return std::string(info.param); });

struct WhiteRowsCase {
  const char* Name;
  int Rows;
};
void PrintTo(const WhiteRowsCase& c, std::ostream* os) {
  *os << c.Name;
}
class TopRows : public ::testing::TestWithParam<WhiteRowsCase> {};

TEST_P(TopRows, AreWhiteAcrossTheWholeWidth) {
  const Bitmap& bmp = Picture(IndexOf(GetParam().Name));
  for (int y = 0; y < GetParam().Rows; ++y) {
    for (int x = 0; x < bmp.Width; ++x) ASSERT_EQ(bmp.At(x, y), 0) << "x " << x << " y " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, TopRows,
                         ::testing::Values(WhiteRowsCase{"more", 6}, WhiteRowsCase{"poust", 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The sea and the desert are drawn edge to edge: an all-white column would show a gap.
TEST(Strips, SeaAndDesertAreDrawnInEveryColumn) {
  for (const char* name : {"more", "poust"}) {
    const Bitmap& bmp = Picture(IndexOf(name));
    for (int x = 0; x < bmp.Width; ++x) {
      bool drawn = false;
      for (int y = 0; y < bmp.Height && !drawn; ++y) drawn = bmp.At(x, y) != 0;
      EXPECT_TRUE(drawn) << name << " column " << x;
    }
  }
}

// The desert fills the screen down to its last row; the sea's two copies meet at column 0/639.
TEST(Strips, DesertReachesItsBottomRowAndTheSeaJoinsItself) {
  const Bitmap& desert = Picture(IndexOf("poust"));
  for (int x = 0; x < desert.Width; ++x) EXPECT_NE(desert.At(x, desert.Height - 1), 0) << x;
  const Bitmap& sea = Picture(IndexOf("more"));
  int drawnAtSeam = 0;
  for (int y = 0; y < sea.Height; ++y) {
    drawnAtSeam += (sea.At(0, y) != 0) == (sea.At(sea.Width - 1, y) != 0);
  }
  EXPECT_GE(drawnAtSeam, sea.Height - 4) << "first and last columns should nearly agree";
}

struct ColourCase {
  const char* Name;
  std::vector<Rgb> Colours;
};
void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << c.Name;
}
class GivenColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(GivenColours, AreDrawnExactly) {
  const std::set<Rgb> used = UsedColours(Picture(IndexOf(GetParam().Name)));
  for (const Rgb& c : GetParam().Colours) {
    EXPECT_EQ(used.count(c), 1u) << "(" << c.R << "," << c.G << "," << c.B << ") not drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, GivenColours,
    ::testing::Values(ColourCase{"sun", {{255, 242, 0}, {167, 167, 167}, {0, 0, 0}}},
                      ColourCase{"buum1", {{205, 205, 205}}},
                      ColourCase{"buum2", {{205, 205, 205}}},
                      ColourCase{"buum3", {{205, 205, 205}, {237, 28, 36}}},
                      ColourCase{"jet", {{0, 166, 81}, {204, 255, 255}, {0, 114, 54}}},
                      ColourCase{"slepka", {{166, 124, 82}, {0, 191, 243}}},
                      ColourCase{"more", {{0, 174, 239}, {0, 84, 166}}},
                      ColourCase{"poust", {{255, 204, 51}, {247, 148, 29}, {255, 0, 204}}},
                      ColourCase{"bomba", {{192, 192, 192}, {237, 28, 36}}},
                      ColourCase{"uvod", {{252, 52, 52}, {0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Icon, IsMainiconA32By32SixteenColourBitmapOnAFullRedSquare) {
  const EmbeddedFile& file = vx::assets::kIcon;
  ASSERT_NE(file.Name, nullptr);
  EXPECT_STREQ(file.Name, "MAINICON");
  const Bitmap icon = Read(file);
  EXPECT_EQ(icon.BitsPerPixel, 4);
  EXPECT_EQ(icon.Table.size(), 16u);
  ASSERT_EQ(icon.Width, 32);
  ASSERT_EQ(icon.Height, 32);
  // Wholly opaque: no mask and no keyed colour; the red square reaches every corner.
  const Rgb red{255, 0, 0};
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
    EXPECT_EQ(icon.Table[icon.At(x, y)], red) << x << "," << y;
  }
  const std::set<Rgb> used = UsedColours(icon);
  EXPECT_EQ(used.count({0, 174, 239}), 1u) << "light blue aeroplane";
  EXPECT_EQ(used.count({255, 255, 0}), 1u) << "yellow outline";
  EXPECT_EQ(used.count(kWhite), 0u);
}

}  // namespace
