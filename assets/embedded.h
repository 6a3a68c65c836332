// The pictures and the icon, embedded in the program at build time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/pictures.h"

namespace vx::assets {

struct EmbeddedFile {
  const char* Name;
  const std::uint8_t* Data;
  std::size_t Size;
};

// The pictures as 8-bit palettized BMP files, in the order of VX_PICTURES (assets/pictures.h).
extern const EmbeddedFile kPictures[kPictureCount];

// The program icon "MAINICON": 32 x 32, 16 colours, as a 4-bit BMP file.
extern const EmbeddedFile kIcon;

}  // namespace vx::assets
