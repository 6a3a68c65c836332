// Text on the frame surface through SDL_ttf: solid (unblended) glyphs, rendered once per font
// size and kept as masks, so writing text in a frame allocates nothing.
#include "display/canvas.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "display/canvas_font.h"
#include "display/surface.h"

namespace vx {
namespace {

constexpr char kFirstGlyph = 32;  // the printable ASCII range is kept; other bytes are skipped
constexpr char kLastGlyph = 126;
constexpr const char* kFallbackFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

struct Glyph {
  int OriginX = 0;  // mask column of the pen position
  int Width = 0;
  int Height = 0;
  int Advance = 0;
  std::size_t Offset = 0;  // into the masks, Width * Height bytes, 1 where the letter is
};

}  // namespace

struct TCanvas::Impl {
  struct SizedFont {
    int Size = 0;
    std::unique_ptr<TTF_Font, FontCloser> Font;
    int CellHeight = 0;
    std::array<Glyph, kLastGlyph - kFirstGlyph + 1> Glyphs{};
    std::vector<std::uint8_t> Masks;
  };

  bool ttfStarted = false;
  std::string face;
  std::vector<SizedFont> fonts;

  ~Impl() {
    fonts.clear();
    if (ttfStarted) TTF_Quit();
  }

  SizedFont* FontFor(int size) {
    for (SizedFont& f : fonts)
      if (f.Size == size) return f.Font ? &f : nullptr;
    SizedFont& f = fonts.emplace_back();
    f.Size = size;
    Load(f);
    return f.Font ? &f : nullptr;
  }

  void Load(SizedFont& f) {
    const int pixels = FontPixelHeight(f.Size);
    if (pixels <= 0) return;
    if (!ttfStarted) {
      if (TTF_Init() != 0) return;
      ttfStarted = true;
    }
    if (face.empty()) face = ChooseFontFace();
    f.Font.reset(TTF_OpenFont(face.c_str(), pixels));
    if (!f.Font && face != kFallbackFace) f.Font.reset(TTF_OpenFont(kFallbackFace, pixels));
    if (!f.Font) return;
    // Text is laid out by advances alone, as a plain text output does.
    TTF_SetFontKerning(f.Font.get(), 0);
    f.CellHeight = TTF_FontHeight(f.Font.get());
    for (char c = kFirstGlyph; c <= kLastGlyph; ++c) RenderGlyph(f, c);
  }

  static void RenderGlyph(SizedFont& f, char c) {
    Glyph& g = f.Glyphs[c - kFirstGlyph];
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f.Font.get(), static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy,
                           &advance) != 0)
      return;
    g.Advance = advance;
    if (c == ' ') return;
    const std::unique_ptr<SDL_Surface, SurfaceFreer> rendered(
        TTF_RenderGlyph32_Solid(f.Font.get(), static_cast<Uint32>(c), SDL_Color{0, 0, 0, 255}));
    if (!rendered) return;
    // A glyph reaching left of the pen is rendered shifted right by that much.
    g.OriginX = std::max(0, -minx);
    g.Width = rendered->w;
    g.Height = rendered->h;
    g.Offset = f.Masks.size();
    f.Masks.resize(g.Offset + static_cast<std::size_t>(g.Width) * g.Height);
    SDL_LockSurface(rendered.get());
    for (int y = 0; y < g.Height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rendered->pixels) + y * rendered->pitch;
      for (int x = 0; x < g.Width; ++x)
        f.Masks[g.Offset + static_cast<std::size_t>(y) * g.Width + x] = row[x] != 0 ? 1 : 0;
    }
    SDL_UnlockSurface(rendered.get());
  }
};

int FontPixelHeight(int points) {
  return static_cast<int>(std::lround(std::abs(points) * 96.0 / 72.0));
}

namespace {

std::string MatchFontFace() {
  std::string path = kFallbackFace;
  if (!FcInit()) return path;
  if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("MS Sans Serif"))) {
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_NORMAL);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  // Nothing else here uses fontconfig: give back all it holds.
  FcFini();
  return path;
}

}  // namespace

std::string ChooseFontFace() {
  static const std::string face = MatchFontFace();
  return face;
}

TCanvas::TCanvas() : impl_(std::make_unique<Impl>()) {}
TCanvas::~TCanvas() = default;

void TCanvas::Attach(TSurface* surface) {
  surface_ = surface;
  held_ = false;
  // Pick the face now, while the surface comes up, rather than inside a frame.
  if (surface && impl_->face.empty()) impl_->face = ChooseFontFace();
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  if (!surface_ || surface_->Empty()) return;
  held_ = true;
  const Impl::SizedFont* font = impl_->FontFor(Font.Size);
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
    return c >= kFirstGlyph && c <= kLastGlyph ? &font->Glyphs[c - kFirstGlyph] : nullptr;
  };

  if (Brush.Style == bsSolid) {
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
    for (int gy = 0; gy < g->Height; ++gy)
      for (int gx = 0; gx < g->Width; ++gx)
        if (mask[gy * g->Width + gx]) plot(pen - g->OriginX + gx, y + gy, ink);
    pen += g->Advance;
  }
}

void TCanvas::Release() {
  held_ = false;
  // The glyphs of the size set this frame are made now, once, so that the first text written in
  // a later frame (the level banner) loads and allocates nothing.
  if (surface_ != nullptr) impl_->FontFor(Font.Size);
}

}  // namespace vx
