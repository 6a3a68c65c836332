// The drawing layer's platform pieces: the pictures decoded by SDL and the glyphs by SDL_ttf.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/sprites.h"

namespace vx {

// A palettized BMP (1, 4 or 8 bits a pixel) read by SDL_LoadBMP_RW into one index a pixel, top
// row first, with its colour table; throws EImageListError for anything else.
TBitmap DecodeBitmap(const std::uint8_t* data, std::size_t size);

// Gives the sprite set this decoder and the text context the SDL_ttf glyphs, for the rest of the
// process; calling it again changes nothing.
void InstallPlatformDrawing();

}  // namespace vx
