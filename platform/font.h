// The text context's face as the system gives it, else the one built in, and its glyphs
// through SDL_ttf.
#pragma once

#include <string>

#include "display/canvas_font.h"
#include "platform/sdl_ptrs.h"

namespace vx {

// The system's file for "MS Sans Serif" (normal weight); empty when it has none, and the text is
// then drawn in the built-in DejaVu Sans.
std::string ChooseFontFace();

// The face in that file at the pixel height, or the built-in one when the file is empty or
// cannot be read. SDL_ttf must be started.
FontPtr OpenTextFace(const std::string& face, int pixelHeight);

// Solid (unblended) glyphs of the chosen face, kept as masks.
class TtfGlyphRenderer final : public GlyphRenderer {
 public:
  // The face fontconfig chooses.
  TtfGlyphRenderer() = default;
  // The face in that file, fontconfig not asked (empty: the built-in face).
  explicit TtfGlyphRenderer(std::string face);

  void PrepareFace() override;
  bool Render(int pixelHeight, GlyphFont& font) override;

 private:
  std::string face_;
  bool chosen_ = false;
};

}  // namespace vx
