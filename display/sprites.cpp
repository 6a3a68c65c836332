// The sprite set: loading, lookups, drawable copies and the display colour table.
#include "display/sprites.h"

#include <string>

#include "assets/embedded.h"

namespace vx {

namespace {

// Decodes the embedded pictures once, when the list is constructed, and from them builds copies in
// a surface's own pixel format for drawing. A decoder has to be set before that, because the
// constructor calls it for each picture and throws without one. A lookup by name resolves to an
// index and then shares the bounds check of the lookup by index. The decoded bitmap stays in its
// item, so copies can be dropped and rebuilt for another format without decoding again.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The name's index in the list, or -1. A plain search through the names: it never touches the
// pictures.
std::int32_t IndexOfName(std::string_view name) {
  for (std::int32_t i = 0; i < kPictureCount; ++i) {
    if (SameIgnoringCase(kPictureList[i].Name, name)) return i;
  }
  return -1;
}

PictureDecoder g_decoder = nullptr;

}  // namespace

void SetPictureDecoder(PictureDecoder decoder) {
  g_decoder = decoder;
}

TDXImageList::TDXImageList() {
  if (g_decoder == nullptr) throw EImageListError("No picture decoder");
  for (int i = 0; i < kCount; ++i) {
    const assets::EmbeddedFile& file = assets::kPictures[i];
    // The names and the embedded files are read with the same index, so both tables must keep the
    // same order; otherwise a name would lead to another picture.
    items_[i].Name = kPictureList[i].Name;
    items_[i].Picture = g_decoder(file.Data, file.Size);
  }
}

TPictureItem& TDXImageList::PictureAt(std::int32_t index) {
  if (index < 0 || index >= kCount) {
    throw EImageListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return items_[index];
}

TPictureItem& TDXImageList::FindPicture(std::string_view name) {
  const std::int32_t index = IndexOfName(name);
  if (index < 0) throw EImageListError("Image '" + std::string(name) + "' not found");
  return PictureAt(index);
}

int PictureWidth(const TPictureItem& item) {
  return item.Picture.Width;
}

int PictureHeight(const TPictureItem& item) {
  return item.Picture.Height;
}

namespace {

// One picture in the surface's format, with its opaque runs found once.
std::unique_ptr<TDrawableCopy> MakeCopy(const TBitmap& bitmap, const TSurface& surface) {
  auto copy = std::make_unique<TDrawableCopy>();
  const int bpp = surface.BytesPerPixel();
  copy->BitCount = surface.BitCount();
  copy->Width = bitmap.Width;
  copy->Height = bitmap.Height;
  copy->Pitch = bitmap.Width * bpp;
  copy->ColorKey = surface.MapColor(255, 255, 255);
  // Three bytes of slack after the last row, so that the turned draw can read any pixel,
  // even a 24-bit one, as a single four-byte word.
  copy->Pixels.resize(static_cast<std::size_t>(copy->Pitch) * bitmap.Height + 3);

  std::uint32_t lut[256];
  bool opaque[256];
  for (int i = 0; i < 256; ++i) {
    const TRGBQuad& e = bitmap.Palette[i];
    lut[i] = surface.MapColor(e.Red, e.Green, e.Blue);
    opaque[i] = lut[i] != copy->ColorKey;
  }
  copy->RowRuns.reserve(static_cast<std::size_t>(bitmap.Height) + 1);
  // Made at every start before the first frame: the pixels a row at a time for the depth, then
  // the row's runs from the indices.
  for (int y = 0; y < bitmap.Height; ++y) {
    copy->RowRuns.push_back(static_cast<std::uint32_t>(copy->Runs.size()));
    const std::uint8_t* src = bitmap.Indices.data() + static_cast<std::size_t>(y) * bitmap.Width;
    std::uint8_t* dst = copy->Pixels.data() + static_cast<std::size_t>(y) * copy->Pitch;
    if (bpp == 2) {
      for (int x = 0; x < bitmap.Width; ++x) {
        const std::uint32_t v = lut[src[x]];
        dst[2 * x] = static_cast<std::uint8_t>(v);
        dst[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
      }
    } else {
      for (int x = 0; x < bitmap.Width; ++x) {
        const std::uint32_t v = lut[src[x]];
        for (int b = 0; b < bpp; ++b) dst[x * bpp + b] = static_cast<std::uint8_t>(v >> (8 * b));
      }
    }
    for (int x = 0; x < bitmap.Width;) {
      if (!opaque[src[x]]) {
        ++x;
        continue;
      }
      const int runStart = x;
      while (x < bitmap.Width && opaque[src[x]]) ++x;
      copy->Runs.push_back(
          {static_cast<std::uint16_t>(runStart), static_cast<std::uint16_t>(x - runStart)});
    }
  }
  copy->RowRuns.push_back(static_cast<std::uint32_t>(copy->Runs.size()));
  return copy;
}

}  // namespace

void PrepareCopy(TPictureItem& item, const TSurface& surface) {
  item.Drawable = surface.Empty() ? nullptr : MakeCopy(item.Picture, surface);
}

void TDXImageList::PrepareCopies(const TSurface& surface) {
  for (TPictureItem& item : items_) PrepareCopy(item, surface);
}

void TDXImageList::DropCopies() {
  for (TPictureItem& item : items_) item.Drawable.reset();
}

}  // namespace vx
