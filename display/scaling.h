// Where the 640 x 480 picture goes in a screen or window of any size, and the sharp-bilinear
// scaler that puts it there: whole-multiple nearest neighbour, then smoothly down to the size.
#pragma once

#include <cstdint>
#include <vector>

#include "display/surface.h"

namespace vx {

struct Rect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// For test failure messages.
template <typename Stream>
Stream& operator<<(Stream& out, const Rect& r) {
  out << "{" << r.X << ", " << r.Y << ", " << r.Width << " x " << r.Height << "}";
  return out;
}

// The part of a rectangle inside another (empty when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

enum class ScaleMode {
  Fit,      // the largest size of the picture's proportions that fits
  Integer,  // the largest whole multiple that fits
};

// How the screen is used, from the settings and the command line.
struct ScreenSettings {
  ScaleMode Mode = ScaleMode::Fit;
  bool ModeSwitch = false;  // full screen changes the display's mode, unscaled
};

// The picture's place in an output of the given size, centred (offsets rounded toward zero).
// Fit: the largest size of the picture's proportions, at least 1 x 1 pixel. Integer: the largest
// whole multiple that fits, but never less than 1x; an output smaller than the picture then
// shows its centre part, as a small window always did, so the rectangle can stick out of it.
Rect DestinationRect(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                     ScaleMode mode);

// 0x00RRGGBB pixels of the output: the window's surface or a texture.
struct PixelTarget {
  std::uint32_t* Pixels = nullptr;
  int Pitch = 0;  // bytes
  int Width = 0;
  int Height = 0;
  std::uint32_t Alpha = 0;  // OR-ed into every pixel written (an alpha channel's opaque bits)
};

// Scales the top-left picture of a 16-bit (5-6-5) or 24-bit (blue, green, red) frame to a
// destination rectangle in one pass, converting to 0x00RRGGBB as it goes. The picture is
// magnified by nearest neighbour to the smallest whole multiple at or above the destination's
// size, then sampled bilinearly at each output pixel's centre (8-bit weights, rounded); only
// the two source pixels that meet at a multiple's edge are ever mixed, so pixels stay square
// and sharp. At a whole multiple it is plain nearest neighbour.
class SharpBilinearScaler {
 public:
  // For a picture of the given size drawn at `place` in an output of the given size.
  void Configure(int pictureWidth, int pictureHeight, Rect place, int outputWidth,
                 int outputHeight);
  // Output pixels that depend on the picture's rectangle `changed`, clipped to the output.
  Rect AffectedOutput(Rect changed) const;
  // Writes the output pixels of AffectedOutput(changed) from the frame; returns that rectangle.
  Rect Scale(const TSurface& frame, Rect changed, const PixelTarget& target);
  // The rows in SSE2 where the processor has it (the default), or the portable code; both give
  // the same pixels, which the tests hold them to.
  void UseVectorRows(bool on) { vectorRows_ = on && kVectorRowsBuilt; }
#if defined(__SSE2__)
  static constexpr bool kVectorRowsBuilt = true;
#else
  static constexpr bool kVectorRowsBuilt = false;
#endif

 private:
  // For each output column (row) of the place: the first source column (row) and the weight
  // of the one after it, 0 to 255; 0 means the first alone.
  struct Tap {
    int Source;
    std::uint32_t Weight;
  };
  static std::vector<Tap> MakeTaps(int pictureSize, int placeSize);
  void ScaleRow(const TSurface& frame, int sourceRow, int x0, int x1, std::uint32_t* out);

  int pictureWidth_ = 0, pictureHeight_ = 0;
  Rect place_;
  Rect visible_;  // the place clipped to the output
  std::vector<Tap> columns_, rows_;
  std::vector<std::int32_t> sources_;         // columns_' sources
  std::vector<std::uint16_t> weights_;        // columns_' weights, four times each (one a channel)
  std::vector<std::uint32_t> converted_;      // one source row as 0x00RRGGBB
  std::vector<std::uint32_t> upper_, lower_;  // two source rows scaled across, from x0
  int upperRow_ = -1, lowerRow_ = -1;
  bool identityColumns_ = false, identityRows_ = false;  // 1:1 that way: no taps needed
  bool vectorRows_ = kVectorRowsBuilt;
};

// One blend of two 0x00RRGGBB pixels, per channel (a * (256 - w) + b * w + 128) >> 8.
inline std::uint32_t BlendPixels(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb =
      (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w + 0x800080u) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0xFF00u) * v + (b & 0xFF00u) * w + 0x8000u) >> 8) & 0xFF00u;
  return rb | g;
}

}  // namespace vx
