// The sprite set: the embedded pictures of assets/pictures.h, their lookups, their drawable copies
// in the frame surface's format, the drawing operations and the display colour table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assets/pictures.h"
#include "display/surface.h"

namespace vx {

// A colour table entry, as bitmaps store it.
struct TRGBQuad {
  std::uint8_t Blue, Green, Red, Reserved;
  friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};
using TColorTable = std::array<TRGBQuad, 256>;

// A picture decoded from its 8-bit palettized bitmap: one colour index per pixel, top row first.
struct TBitmap {
  int Width = 0;
  int Height = 0;
  TColorTable Palette{};
  std::vector<std::uint8_t> Indices;
};

// A picture converted to one surface format, with its opaque pixels found once as runs per
// row, so that a draw is a plain copy of those runs.
struct TDrawableCopy {
  struct Run {
    std::uint16_t Start;   // first column
    std::uint16_t Length;  // opaque pixels from Start
  };
  int BitCount = 0;
  int Width = 0;
  int Height = 0;
  int Pitch = 0;
  std::uint32_t ColorKey = 0;          // the surface's value of white
  std::vector<std::uint8_t> Pixels;    // in the surface format, top row first
  std::vector<std::uint32_t> RowRuns;  // Height + 1 offsets into Runs
  std::vector<Run> Runs;
};

struct TPictureItem {
  std::string Name;
  TBitmap Picture;
  std::unique_ptr<TDrawableCopy> Drawable;  // present while the surface is up
};

class EImageListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes a picture file, or throws EImageListError. The platform gives the sprite set one
// (SetPictureDecoder) before the first sprite set is made.
using PictureDecoder = TBitmap (*)(const std::uint8_t* data, std::size_t size);
void SetPictureDecoder(PictureDecoder decoder);

class TDXImageList {
 public:
  static constexpr int kCount = kPictureCount;

  // Loads the embedded pictures, in their binding order.
  TDXImageList();

  // The game fetches every picture by its index from assets/pictures.h; the lookup by name
  // (letter case ignored) finds the index in the same list and goes through PictureAt.
  TPictureItem& PictureAt(std::int32_t index);
  TPictureItem& FindPicture(std::string_view name);
  int Count() const { return kCount; }

  // Converts every picture for the surface's format (when the surface comes up or is restored).
  void PrepareCopies(const TSurface& surface);
  void DropCopies();

 private:
  std::array<TPictureItem, kCount> items_;
};

// Makes (or, for an empty surface, drops) the picture's drawable copy for the surface's format.
void PrepareCopy(TPictureItem& item, const TSurface& surface);

int PictureWidth(const TPictureItem& item);
int PictureHeight(const TPictureItem& item);

// Pattern 0 of the picture with its top-left corner at (x, y): white left out, clipped.
void DrawPicture(TSurface& surface, const TPictureItem& item, std::int32_t x, std::int32_t y,
                 std::int32_t pattern);

// The picture scaled to width x height and turned clockwise by angle/256 of a turn about
// (centerX * width, centerY * height), which lands on (x, y); white left out, clipped.
void DrawPictureRotated(TSurface& surface, const TPictureItem& item, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height, std::int32_t pattern,
                        double centerX, double centerY, std::int32_t angle);

}  // namespace vx
