// The text context's face as the system gives it, else the one built in, and its glyphs
// through SDL_ttf.
#include "platform/font.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "assets/fallback_font.h"
#include "platform/sdl_ptrs.h"
#include "platform/system.h"

namespace vx {
namespace {

void RenderGlyph(TTF_Font* ttf, GlyphFont& font, char c) {
  Glyph& g = font.Glyphs[c - kFirstGlyph];
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(ttf, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
    return;
  g.Advance = advance;
  if (c == ' ') return;
  const SurfacePtr rendered(
      TTF_RenderGlyph32_Solid(ttf, static_cast<Uint32>(c), SDL_Color{0, 0, 0, 255}));
  if (!rendered) return;
  // A glyph reaching left of the pen is rendered shifted right by that much.
  g.OriginX = std::max(0, -minx);
  g.Width = rendered->w;
  g.Height = rendered->h;
  g.Offset = font.Masks.size();
  font.Masks.resize(g.Offset + static_cast<std::size_t>(g.Width) * g.Height);
  SDL_LockSurface(rendered.get());
  for (int y = 0; y < g.Height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rendered->pixels) + y * rendered->pitch;
    for (int x = 0; x < g.Width; ++x)
      font.Masks[g.Offset + static_cast<std::size_t>(y) * g.Width + x] = row[x] != 0 ? 1 : 0;
  }
  SDL_UnlockSurface(rendered.get());
}

}  // namespace

std::string ChooseFontFace() {
  static const std::string face = SystemFontFace();
  return face;
}

FontPtr OpenTextFace(const std::string& face, int pixelHeight) {
  FontPtr ttf(face.empty() ? nullptr : TTF_OpenFont(face.c_str(), pixelHeight));
  if (!ttf) {
    // No face from the system, or one SDL_ttf cannot read: the one built into the program.
    const std::span<const std::uint8_t> builtIn = assets::FallbackFontFace();
    ttf.reset(TTF_OpenFontRW(SDL_RWFromConstMem(builtIn.data(), static_cast<int>(builtIn.size())),
                             1, pixelHeight));
  }
  return ttf;
}

TtfGlyphRenderer::TtfGlyphRenderer(std::string face) : face_(std::move(face)), chosen_(true) {}

void TtfGlyphRenderer::PrepareFace() {
  if (!chosen_) face_ = ChooseFontFace();
  chosen_ = true;
}

bool TtfGlyphRenderer::Render(int pixelHeight, GlyphFont& font) {
  // SDL_ttf counts its users: this one holds it only while rendering.
  if (TTF_Init() != 0) return false;
  PrepareFace();
  FontPtr ttf = OpenTextFace(face_, pixelHeight);
  if (ttf) {
    // Text is laid out by advances alone, as a plain text output does.
    TTF_SetFontKerning(ttf.get(), 0);
    font.CellHeight = TTF_FontHeight(ttf.get());
    for (char c = kFirstGlyph; c <= kLastGlyph; ++c) RenderGlyph(ttf.get(), font, c);
  }
  const bool loaded = ttf != nullptr;
  ttf.reset();
  TTF_Quit();
  return loaded;
}

}  // namespace vx
