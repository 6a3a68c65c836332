// The face the text is drawn in when the system offers none: DejaVu Sans, embedded at build time
// from the font file of Debian's fonts-dejavu-core, cut down to the glyphs the text draws: the
// game's printable ASCII and the letters of the messages over the picture in every shipped
// language (the Bitstream Vera licence lets it travel inside the program, and be cut down).
#pragma once

#include <cstdint>
#include <span>

namespace vx::assets {

// A TrueType file's bytes: kFirstGlyph to kLastGlyph and the messages' letters, hinted and
// measured as in the whole file.
std::span<const std::uint8_t> FallbackFontFace();

}  // namespace vx::assets
