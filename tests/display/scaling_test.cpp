// The picture's place on screens and windows of many sizes, and the sharp-bilinear scaler
// against a plain two-step reference (magnify, then sample bilinearly) at every pixel.
#include "display/scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace vx {
namespace {

// Both modes are checked against worked rectangles for a 640 x 480 picture. A negative X or Y
// means the picture starts outside the output, so that its middle part is the one seen.
TEST(DestinationRect, CentresThePictureOnEveryScreen) {
  struct Case {
    int width, height;
    Rect fit, integer;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},  // the window's first size
      {640, 481, {0, 0, 640, 480}, {0, 0, 640, 480}},  // a row more: still 1:1
      {800, 600, {0, 0, 800, 600}, {80, 60, 640, 480}},
      {1000, 700, {33, 0, 933, 700}, {180, 110, 640, 480}},
      {1366, 768, {171, 0, 1024, 768}, {363, 144, 640, 480}},
      {1920, 1080, {240, 0, 1440, 1080}, {320, 60, 1280, 960}},
      {2560, 1440, {320, 0, 1920, 1440}, {320, 0, 1920, 1440}},
      {3840, 2160, {480, 0, 2880, 2160}, {640, 120, 2560, 1920}},
      {1080, 1920, {0, 555, 1080, 810}, {220, 720, 640, 480}},
      // Too small for 1x: whole multiples keep 1x and show the centre part.
      {1, 1, {0, 0, 1, 1}, {-319, -239, 640, 480}},
      {320, 200, {27, 0, 266, 200}, {-160, -140, 640, 480}},
  };
  // Fit takes the tighter of the two side ratios and cuts fractions off. At 1000 x 700 the height
  // decides: 700 * 640 / 480 = 933.3 gives a width of 933, and the left bar is (1000 - 933) / 2 =
  // 33.
  for (const Case& c : cases) {
    EXPECT_EQ(DestinationRect(c.width, c.height, 640, 480, ScaleMode::Fit), c.fit)
        << c.width << "x" << c.height;
    // Integer takes the largest whole multiple that fits, but at least 1. At 1920 x 1080 that is
    // 2, so 1280 x 960 with margins of 320 and 60. At 1 x 1 the margin is (1 - 640) / 2 = -319:
    // the division cuts toward zero, where rounding down would give -320.
    EXPECT_EQ(DestinationRect(c.width, c.height, 640, 480, ScaleMode::Integer), c.integer)
        << c.width << "x" << c.height;
  }
}

// The seed alone decides the pixels for a given size and depth, so a failing case comes back the
// same on the next run.
TSurface RandomPicture(int width, int height, int bitCount, std::uint32_t seed) {
  TSurface s;
  s.Create(width, height, bitCount);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.SetPixel(x, y, static_cast<std::uint32_t>(random()));
  return s;
}

// The output the scaler must give, made the long way: the picture magnified k times by
// nearest neighbour into a real image, then each output pixel sampled bilinearly at its centre.
std::vector<std::uint32_t> Reference(const TSurface& picture, int pw, int ph, Rect place,
                                     int outputWidth, int outputHeight, std::uint32_t fill) {
  // Rounded up, so the magnified picture is never smaller than the place: 29 pixels from 7 give k
  // = 5 and n = 35. For a place smaller than the picture k is 1, and the picture is sampled at its
  // own size.
  const int kx = std::max(1, (place.Width + pw - 1) / pw);
  const int ky = std::max(1, (place.Height + ph - 1) / ph);
  const int nx = kx * pw, ny = ky * ph;
  std::vector<std::uint32_t> big(static_cast<std::size_t>(nx) * ny);
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x)
      big[static_cast<std::size_t>(y) * nx + x] = picture.GetRGB(x / kx, y / ky);
  // Sample position in halves of an output pixel: 2 D u = (2 p + 1) N - D.
  struct Sample {
    // The two neighbouring magnified pixels along one axis, and the weight of i1 in 256ths; i0
    // gets the remaining 256 - w.
    int i0, i1, w;
  };
  const auto sample = [](int p, int n, int d) {
    // Doubling keeps the half-pixel centres in whole numbers. It cannot go negative, since n >= d
    // by the choice of k, so the divisions below round down. For p = 0, n = 35, d = 29: twice = 6,
    // i0 = 6 / 58 = 0 and w = (6 * 256 + 29) / 58 = 26.
    const long twice = (2L * p + 1) * n - d;
    // i1 is held at the last pixel, so the far edge repeats instead of reading past the row. With
    // n == d the remainder is 0, hence w = 0 and the picture is copied unchanged. From d = 256 on,
    // w can round up to a full 256, which makes lerp return b exactly.
    return Sample{static_cast<int>(twice / (2L * d)),
                  std::min(static_cast<int>(twice / (2L * d)) + 1, n - 1),
                  static_cast<int>(((twice % (2L * d)) * 256 + d) / (2L * d))};
  };
  // Mixes the three colour bytes separately, with 128 added to round to nearest: 10 and 20 at w =
  // 26 give (2300 + 520 + 128) >> 8 = 11. The top byte of the result stays 0, so this reference
  // suits targets whose alpha bits are 0.
  const auto lerp = [](std::uint32_t a, std::uint32_t b, int w) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
      out |= static_cast<std::uint32_t>((ca * (256 - w) + cb * w + 128) >> 8) << shift;
    }
    return out;
  };
  // Pixels outside the place keep the fill. A caller passes the value its own buffer started with,
  // so a scaler that writes beyond the place fails the comparison.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(outputWidth) * outputHeight, fill);
  for (int oy = 0; oy < outputHeight; ++oy)
    for (int ox = 0; ox < outputWidth; ++ox) {
      const int px = ox - place.X, py = oy - place.Y;
      if (px < 0 || py < 0 || px >= place.Width || py >= place.Height) continue;
      const Sample sx = sample(px, nx, place.Width), sy = sample(py, ny, place.Height);
      const auto at = [&](int x, int y) { return big[static_cast<std::size_t>(y) * nx + x]; };
      // Across first, then down, with a rounding after each step. The order matters: mixing down
      // first can round differently, and the tests compare for equality, not closeness.
      const std::uint32_t top = lerp(at(sx.i0, sy.i0), at(sx.i1, sy.i0), sx.w);
      const std::uint32_t bottom = lerp(at(sx.i0, sy.i1), at(sx.i1, sy.i1), sx.w);
      out[static_cast<std::size_t>(oy) * outputWidth + ox] = lerp(top, bottom, sy.w);
    }
  return out;
}

// The place is given in output coordinates and may begin before 0 or end past the output's size;
// the parts outside are cut off.
struct ScaleCase {
  int outputWidth, outputHeight;
  Rect place;
};

// Places for a 7 x 5 picture: 1:1, whole multiples, fractions up and down, off-centre, and
// sticking out of a small output.
const ScaleCase kScaleCases[] = {
    {7, 5, {0, 0, 7, 5}},     {14, 10, {0, 0, 14, 10}}, {23, 17, {1, 0, 21, 15}},
    {16, 12, {0, 0, 16, 12}}, {33, 20, {2, 1, 29, 19}}, {9, 9, {1, 2, 7, 5}},
    {5, 4, {0, 0, 5, 4}},     {3, 2, {-2, -1, 7, 5}},   {1, 1, {0, 0, 1, 1}},
    {40, 40, {3, 5, 31, 22}}, {12, 5, {0, 0, 12, 5}},   {7, 12, {0, 1, 7, 10}},
};

TEST(SharpBilinearScaler, MatchesTheTwoStepReferenceAtEveryPixel) {
  for (int bits : {16, 24}) {
    // The extra row holds random colours as well, so a scaler that reads below the shown 7 x 5
    // part at the bottom edge gives wrong pixels there instead of passing unnoticed.
    const TSurface picture = RandomPicture(7, 6, bits, 1u + bits);  // the 6th row is not shown
    for (const ScaleCase& c : kScaleCases) {
      std::vector<std::uint32_t> out(static_cast<std::size_t>(c.outputWidth) * c.outputHeight,
                                     0xABCDEFu);
      SharpBilinearScaler scaler;
      scaler.Configure(7, 5, c.place, c.outputWidth, c.outputHeight);
      // The target's second value is the row pitch in bytes, four for each 32-bit pixel; the last
      // holds the alpha bits, none here, to agree with the reference.
      scaler.Scale(picture, Rect{0, 0, 7, 5},
                   PixelTarget{out.data(), c.outputWidth * 4, c.outputWidth, c.outputHeight, 0});
      EXPECT_EQ(out, Reference(picture, 7, 5, c.place, c.outputWidth, c.outputHeight, 0xABCDEFu))
          << bits << " bits, " << c.outputWidth << "x" << c.outputHeight;
    }
  }
}

// The output is kept from round to round and compared whole, so a pixel that a partial redraw
// missed stays stale and shows up as a difference.
TEST(SharpBilinearScaler, ChangedRectanglesRedrawEveryPixelTheyTouch) {
  std::mt19937 random(7);
  for (int bits : {16, 24}) {
    for (const ScaleCase& c : kScaleCases) {
      TSurface picture = RandomPicture(7, 5, bits, 99u);
      std::vector<std::uint32_t> out(static_cast<std::size_t>(c.outputWidth) * c.outputHeight, 0);
      const PixelTarget target{out.data(), c.outputWidth * 4, c.outputWidth, c.outputHeight, 0};
      SharpBilinearScaler scaler;
      scaler.Configure(7, 5, c.place, c.outputWidth, c.outputHeight);
      // The partial redraws need a complete image to build on, as they leave the rest of the
      // output as it was.
      scaler.Scale(picture, Rect{0, 0, 7, 5}, target);
      for (int round = 0; round < 20; ++round) {
        const int x = static_cast<int>(random() % 7), y = static_cast<int>(random() % 5);
        // The size is drawn from what is left beyond x and y, so the rectangle is never empty and
        // never leaves the picture: x = 6 allows a width of 1 only.
        const Rect changed{x, y, 1 + static_cast<int>(random() % (7 - x)),
                           1 + static_cast<int>(random() % (5 - y))};
        for (int py = changed.Y; py < changed.Y + changed.Height; ++py)
          for (int px = changed.X; px < changed.X + changed.Width; ++px)
            picture.SetPixel(px, py, static_cast<std::uint32_t>(random()));
        // More must be redrawn than the pixels whose centres fall in the rectangle. With 7 pixels
        // shown on 29, output column 4 has its centre in source pixel 1 but samples magnified
        // pixels 4 and 5, which belong to source pixels 0 and 1. A change to pixel 0 alone
        // therefore changes that column too.
        scaler.Scale(picture, changed, target);
        ASSERT_EQ(out, Reference(picture, 7, 5, c.place, c.outputWidth, c.outputHeight, 0))
            << bits << " bits, " << c.outputWidth << "x" << c.outputHeight << ", round " << round;
      }
    }
  }
}

// The SSE2 rows against the portable ones: pictures of odd and even widths, every place from 1:1
// to well past 4x, sticking out of the output or off-centre, and changed rectangles that start
// and end on every lane of a vector, so that one wrong lane or a missed tail fails.
TEST(SharpBilinearScaler, VectorRowsGiveThePortablePixels) {
  if (!SharpBilinearScaler::kVectorRowsBuilt) GTEST_SKIP() << "built without SSE2";
  struct Case {
    int pictureWidth, pictureHeight, outputWidth, outputHeight;
    Rect place;
  } cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {640, 480, 1920, 1080, {240, 0, 1440, 1080}},
      {640, 480, 3840, 2160, {480, 0, 2880, 2160}},
      {640, 480, 640, 481, {0, 0, 640, 480}},
      {37, 11, 37, 11, {0, 0, 37, 11}},
      {37, 11, 101, 40, {3, 2, 95, 31}},
      {13, 9, 13, 9, {0, 0, 13, 9}},
      {13, 9, 8, 6, {-3, -2, 13, 9}},
      {9, 7, 50, 37, {1, 1, 47, 35}},
      {9, 7, 5, 4, {0, 0, 5, 4}},
      {5, 3, 23, 13, {0, 0, 23, 13}},
      {1, 1, 7, 3, {1, 0, 5, 3}},
      {6, 4, 6, 11, {0, 1, 6, 9}},
      {11, 5, 30, 5, {2, 0, 27, 5}},
  };
  std::mt19937 random(23);
  for (int bits : {16, 24})
    for (const Case& c : cases) {
      TSurface picture = RandomPicture(c.pictureWidth, c.pictureHeight, bits, 3u + bits);
      const std::size_t size = static_cast<std::size_t>(c.outputWidth) * c.outputHeight;
      // Both buffers start with the same value, so a write outside the place by just one of the
      // scalers is caught as well.
      std::vector<std::uint32_t> portable(size, 0x123456u), vector(size, 0x123456u);
      SharpBilinearScaler slow, fast;
      // Only this scaler is told to leave the vector rows; the other runs as constructed.
      // Everything else about the two is the same.
      slow.UseVectorRows(false);
      slow.Configure(c.pictureWidth, c.pictureHeight, c.place, c.outputWidth, c.outputHeight);
      fast.Configure(c.pictureWidth, c.pictureHeight, c.place, c.outputWidth, c.outputHeight);
      // The alpha bits of a texture, and none.
      for (std::uint32_t alpha : {0u, 0xFF000000u}) {
        const PixelTarget intoSlow{portable.data(), c.outputWidth * 4, c.outputWidth,
                                   c.outputHeight, alpha};
        const PixelTarget intoFast{vector.data(), c.outputWidth * 4, c.outputWidth, c.outputHeight,
                                   alpha};
        const Rect whole{0, 0, c.pictureWidth, c.pictureHeight};
        // The returned rectangles must agree too, not just the pixels. Each call draws into its
        // own buffer, so it does not matter which argument is evaluated first.
        EXPECT_EQ(slow.Scale(picture, whole, intoSlow), fast.Scale(picture, whole, intoFast));
        ASSERT_EQ(portable, vector) << bits << " bits, " << c.pictureWidth << "x" << c.pictureHeight
                                    << " at " << c.place << ", whole";
        for (int round = 0; round < 12; ++round) {
          const int x = static_cast<int>(random() % c.pictureWidth);
          const int y = static_cast<int>(random() % c.pictureHeight);
          const Rect changed{x, y, 1 + static_cast<int>(random() % (c.pictureWidth - x)),
                             1 + static_cast<int>(random() % (c.pictureHeight - y))};
          for (int py = changed.Y; py < changed.Y + changed.Height; ++py)
            for (int px = changed.X; px < changed.X + changed.Width; ++px)
              picture.SetPixel(px, py, static_cast<std::uint32_t>(random()));
          EXPECT_EQ(slow.Scale(picture, changed, intoSlow), fast.Scale(picture, changed, intoFast));
          ASSERT_EQ(portable, vector) << bits << " bits, " << c.pictureWidth << "x"
                                      << c.pictureHeight << " at " << c.place << ", " << changed;
        }
      }
      // The same pixels as the two-step reference too, where that is cheap to make.
      if (size <= 100000) {
        const Rect whole{0, 0, c.pictureWidth, c.pictureHeight};
        // A fresh buffer is needed, since the other two now carry the alpha bits of the last pass
        // and the reference has none. The picture is the one left by the random changes, and the
        // reference is made from that same state.
        std::vector<std::uint32_t> out(size, 0x123456u);
        fast.Scale(picture, whole,
                   PixelTarget{out.data(), c.outputWidth * 4, c.outputWidth, c.outputHeight, 0});
        EXPECT_EQ(out, Reference(picture, c.pictureWidth, c.pictureHeight, c.place, c.outputWidth,
                                 c.outputHeight, 0x123456u))
            << bits << " bits, " << c.pictureWidth << "x" << c.pictureHeight << " at " << c.place;
      }
    }
}

TEST(SharpBilinearScaler, WholeMultiplesAreNearestNeighbourAndFractionsMixOnlyAtEdges) {
  const TSurface picture = RandomPicture(640, 480, 16, 5u);
  for (const Rect place : {Rect{0, 0, 1280, 960}, Rect{240, 0, 1440, 1080}}) {
    // Equal bars on both sides: 1280 wide for the first place, 240 * 2 + 1440 = 1920 for the
    // second.
    const int ow = place.X * 2 + place.Width, oh = place.Height;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(ow) * oh, 0);
    SharpBilinearScaler scaler;
    scaler.Configure(640, 480, place, ow, oh);
    const Rect written =
        scaler.Scale(picture, Rect{0, 0, 640, 480}, PixelTarget{out.data(), ow * 4, ow, oh, 0});
    EXPECT_EQ(written, place);
    int mixed = 0;
    for (int y = 0; y < place.Height; ++y)
      for (int x = 0; x < place.Width; ++x) {
        const std::uint32_t got = out[static_cast<std::size_t>(y) * ow + place.X + x];
        // The source pixel under this output pixel's centre.
        const std::uint32_t nearest = picture.GetRGB(x * 640 / place.Width, y * 480 / place.Height);
        if (got != nearest) ++mixed;
        // At exactly 2x the magnified picture has the place's own size, so the weights are all 0
        // and nothing may be mixed.
        if (place.Width == 1280) {
          ASSERT_EQ(got, nearest) << x << "," << y;
        }
      }
    // At 2.25x through 3x magnification a third of the rows and columns meet an edge.
    if (place.Width == 1440) {
      EXPECT_GT(mixed, 0);
      // A pixel is unmixed when neither its column nor its row meets an edge: 2/3 * 2/3 = 4/9 of
      // them. That leaves at most 5/9, about 0.556, mixed, just under the limit of 0.6. A mix of
      // equal colours does not count, so the number can be lower.
      EXPECT_LT(mixed, place.Width * place.Height * 6 / 10);
    }
  }
}

// The reference above uses whole-number weights, so agreement with it cannot show how near those
// come to true bilinear values. Here the same sampling is worked out in floating point.
TEST(SharpBilinearScaler, AgreesWithExactBilinearArithmeticWithinRounding) {
  const TSurface picture = RandomPicture(7, 5, 24, 11u);
  const Rect place{0, 0, 23, 16};
  std::vector<std::uint32_t> out(23 * 16, 0);
  SharpBilinearScaler scaler;
  scaler.Configure(7, 5, place, 23, 16);
  scaler.Scale(picture, Rect{0, 0, 7, 5}, PixelTarget{out.data(), 23 * 4, 23, 16, 0});
  const double kx = 4, ky = 4;  // the smallest whole multiples at or above 23/7 and 16/5
  // Takes a position in the magnified picture, which is never built: dividing by kx and ky finds
  // the source pixel behind each of the four neighbours.
  const auto channel = [&](double sx, double sy, int shift) {
    const auto at = [&](double bx, double by) {
      const int ix = std::min(static_cast<int>(bx / kx), 6),
                iy = std::min(static_cast<int>(by / ky), 4);
      return static_cast<double>((picture.GetRGB(ix, iy) >> shift) & 255);
    };
    const double fx = sx - std::floor(sx), fy = sy - std::floor(sy);
    const double x0 = std::floor(sx), y0 = std::floor(sy);
    const double x1 = std::min(x0 + 1, 7 * kx - 1), y1 = std::min(y0 + 1, 5 * ky - 1);
    return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
           (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 23; ++x)
      for (int shift : {0, 8, 16}) {
        // The output pixel's centre, carried into the magnified picture of 28 x 20. For x = 3 this
        // is 3.5 * 28 / 23 - 0.5 = 3.76, between magnified pixels 3 and 4, so source pixels 0 and
        // 1 mix with 0.76 of the latter.
        const double exact =
            channel((x + 0.5) * 7 * kx / 23 - 0.5, (y + 0.5) * 5 * ky / 16 - 0.5, shift);
        const int got =
            static_cast<int>((out[static_cast<std::size_t>(y) * 23 + x] >> shift) & 255);
        // Rounding a weight to 256ths shifts a channel by at most 255 / 512, about 0.5, and
        // rounding the mix adds up to 0.5 more. Two such steps, across and down, stay just below
        // 2.
        EXPECT_LE(std::abs(got - exact), 2.0) << x << "," << y;
      }
}

}  // namespace
}  // namespace vx
