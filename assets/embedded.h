// The pictures and the icon, embedded in the program at build time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::assets {

struct EmbeddedFile {
  const char* Name;
  const std::uint8_t* Data;
  std::size_t Size;
};

// The ten pictures as 8-bit palettized BMP files, in their binding order:
// sun, buum1, buum2, buum3, jet, slepka, more, poust, bomba, uvod.
extern const EmbeddedFile kPictures[10];

// The program icon "MAINICON": 32 x 32, 16 colours, as a 4-bit BMP file.
extern const EmbeddedFile kIcon;

}  // namespace vx::assets
