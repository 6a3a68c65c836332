// The face the text is drawn in when the system offers none: DejaVu Sans, embedded at build time
// from the font file of Debian's fonts-dejavu-core (the Bitstream Vera licence lets it travel
// inside the program).
#pragma once

#include <cstdint>
#include <span>

namespace vx::assets {

// The TrueType file's bytes.
std::span<const std::uint8_t> FallbackFontFace();

}  // namespace vx::assets
