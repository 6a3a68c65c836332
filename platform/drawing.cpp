// The drawing layer's platform pieces: the pictures decoded by SDL and the glyphs by SDL_ttf.
#include "platform/drawing.h"

#include <climits>
#include <cstring>
#include <string>

#include "display/canvas_font.h"
#include "platform/font.h"
#include "platform/sdl_ptrs.h"

namespace vx {

// SDL's reader takes about 5 ms for the ten pictures (our own took 0.1): once a start, kept.
TBitmap DecodeBitmap(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size > INT_MAX) throw EImageListError("Bad picture data: no data");
  const SurfacePtr surface(SDL_LoadBMP_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1));
  if (!surface) throw EImageListError(std::string("Bad picture data: ") + SDL_GetError());
  const SDL_Palette* palette = surface->format->palette;
  if (surface->format->BytesPerPixel != 1 || palette == nullptr || palette->ncolors > 256)
    throw EImageListError("Bad picture data: not a palettized bitmap");
  TBitmap bitmap;
  bitmap.Width = surface->w;
  bitmap.Height = surface->h;
  for (int i = 0; i < palette->ncolors; ++i) {
    const SDL_Color& c = palette->colors[i];
    bitmap.Palette[i] = TRGBQuad{c.b, c.g, c.r, 0};
  }
  bitmap.Indices.resize(static_cast<std::size_t>(bitmap.Width) * bitmap.Height);
  for (int y = 0; y < bitmap.Height; ++y) {
    std::memcpy(bitmap.Indices.data() + static_cast<std::size_t>(y) * bitmap.Width,
                static_cast<const std::uint8_t*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface->pitch,
                static_cast<std::size_t>(bitmap.Width));
  }
  return bitmap;
}

void InstallPlatformDrawing() {
  static TtfGlyphRenderer glyphs;
  SetGlyphRenderer(&glyphs);
  SetPictureDecoder(&DecodeBitmap);
}

}  // namespace vx
