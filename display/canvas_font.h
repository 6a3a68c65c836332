// The text context's glyphs: the size rule, and the renderer the platform gives it (one face,
// rendered once per size into masks, so that writing text allocates nothing).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

// Character height in pixels for a size in points at 96 pixels per inch: 22 points give 29.
int FontPixelHeight(int points);

inline constexpr char kFirstGlyph = 32;  // the printable ASCII range is kept; others are skipped
inline constexpr char kLastGlyph = 126;

struct Glyph {
  int OriginX = 0;  // mask column of the pen position
  int Width = 0;
  int Height = 0;
  int Advance = 0;
  std::size_t Offset = 0;  // into the masks, Width * Height bytes, 1 where the letter is
};

struct GlyphFont {
  int CellHeight = 0;
  std::array<Glyph, kLastGlyph - kFirstGlyph + 1> Glyphs{};
  std::vector<std::uint8_t> Masks;
};

class GlyphRenderer {
 public:
  virtual ~GlyphRenderer() = default;
  // Picks the face, so that the first text of a frame does not look for it.
  virtual void PrepareFace() = 0;
  // Renders every glyph of the face at the pixel height; false when no font could be opened.
  virtual bool Render(int pixelHeight, GlyphFont& font) = 0;
};

// The renderer every text context uses (not owned); without one no text is drawn.
void SetGlyphRenderer(GlyphRenderer* renderer);
GlyphRenderer* CurrentGlyphRenderer();

}  // namespace vx
