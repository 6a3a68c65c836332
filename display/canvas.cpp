// Text on the frame surface: glyph masks from the platform's renderer, made once per font size,
// so writing text in a frame allocates nothing.
#include "display/canvas.h"

#include <cmath>
#include <vector>

#include "display/canvas_font.h"
#include "display/surface.h"

namespace vx {
namespace {

// Read only when a size is first asked for, so a renderer set later does not alter the sizes
// already tried.
GlyphRenderer* g_renderer = nullptr;

}  // namespace

void SetGlyphRenderer(GlyphRenderer* renderer) {
  g_renderer = renderer;
}

GlyphRenderer* CurrentGlyphRenderer() {
  return g_renderer;
}

struct TCanvas::Impl {
  struct SizedFont {
    int Size = 0;
    bool Loaded = false;
    GlyphFont Font;
  };

  // Adding a size may move the entries, so a pointer from FontFor holds only until the next new
  // size is requested.
  std::vector<SizedFont> fonts;

  const GlyphFont* FontFor(int size) {
    // A size that failed is found here too and gives null without another try, so the renderer has
    // to be set before a size is first used.
    for (SizedFont& f : fonts)
      if (f.Size == size) return f.Loaded ? &f.Font : nullptr;
    SizedFont& f = fonts.emplace_back();
    f.Size = size;
    const int pixels = FontPixelHeight(size);
    f.Loaded = pixels > 0 && g_renderer != nullptr && g_renderer->Render(pixels, f.Font);
    return f.Loaded ? &f.Font : nullptr;
  }
};

int FontPixelHeight(int points) {
  // The sign is dropped: 8 and -8 points both give 10.67, rounded to 11 pixels.
  return static_cast<int>(std::lround(std::abs(points) * 96.0 / 72.0));
}

TCanvas::TCanvas() : impl_(std::make_unique<Impl>()) {}
TCanvas::~TCanvas() = default;

// The surface is borrowed, not owned; glyphs already made stay usable, since they do not depend on
// it.
void TCanvas::Attach(TSurface* surface) {
  surface_ = surface;
  held_ = false;
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  if (!surface_ || surface_->Empty()) return;
  held_ = true;
  const GlyphFont* font = impl_->FontFor(Font.Size);
  if (!font) return;
  TSurface& s = *surface_;
  const auto plot = [&s](int px, int py, std::uint32_t value) {
    if (px >= 0 && py >= 0 && px < s.Width() && py < s.Height()) s.SetPixel(px, py, value);
  };
  const auto map = [&s](std::uint32_t rgb) {
    return s.MapColor(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb));
  };
  const auto glyphOf = [font](char c) -> const Glyph* {
    // Characters outside the range give null, so they neither draw nor move the pen.
    return c >= kFirstGlyph && c <= kLastGlyph ? &font->Glyphs[c - kFirstGlyph] : nullptr;
  };

  if (Brush.Style == bsSolid) {
    // The background spans the sum of the advances, the same distance the pen travels below. It is
    // filled before the ink, which it would otherwise cover.
    int width = 0;
    for (char c : text)
      if (const Glyph* g = glyphOf(c)) width += g->Advance;
    const std::uint32_t back = map(Brush.Color);
    for (int py = y; py < y + font->CellHeight; ++py)
      for (int px = x; px < x + width; ++px) plot(px, py, back);
  }

  const std::uint32_t ink = map(Font.Color);
  int pen = x;
  for (char c : text) {
    const Glyph* g = glyphOf(c);
    if (!g) continue;
    const std::uint8_t* mask = font->Masks.data() + g->Offset;
    // The mask is shifted left by its origin: with the pen at 10 and OriginX 2, mask column 0
    // lands at x = 8. Zero bytes leave the background as it is.
    for (int gy = 0; gy < g->Height; ++gy)
      for (int gx = 0; gx < g->Width; ++gx)
        if (mask[gy * g->Width + gx]) plot(pen - g->OriginX + gx, y + gy, ink);
    pen += g->Advance;
  }
}

void TCanvas::Release() {
  held_ = false;
}

void TCanvas::MakeGlyphs() {
  if (surface_ != nullptr) impl_->FontFor(Font.Size);
}

}  // namespace vx
