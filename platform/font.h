// The text context's face through fontconfig and its glyphs through SDL_ttf.
#pragma once

#include <string>

#include "display/canvas_font.h"

namespace vx {

// The file of "MS Sans Serif" (normal weight) as fontconfig matches it, else DejaVu Sans.
std::string ChooseFontFace();

// Solid (unblended) glyphs of the chosen face, kept as masks.
class TtfGlyphRenderer final : public GlyphRenderer {
 public:
  void PrepareFace() override;
  bool Render(int pixelHeight, GlyphFont& font) override;

 private:
  std::string face_;
};

}  // namespace vx
