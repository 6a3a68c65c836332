// The pause menu's picture.
#include "platform/menu_painter.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "assets/fallback_font.h"

namespace vx {
namespace {

constexpr SDL_Color kText{240, 240, 240, 255};
constexpr SDL_Color kDim{150, 150, 150, 255};
constexpr SDL_Color kInverse{16, 16, 24, 255};
constexpr SDL_Color kNote{255, 200, 80, 255};
constexpr SDL_Color kHint{200, 200, 210, 255};

// SDL_FillRect overwrites pixels, alpha included, and does not blend: a translucent colour is
// stored as it is and takes effect when the finished picture is drawn over something.
void Fill(SDL_Surface* s, const SDL_Rect& r, SDL_Color c) {
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
}

// The four bars lie inside the rectangle. They overlap at the corners, which does not show because
// Fill overwrites.
void Frame(SDL_Surface* s, const SDL_Rect& r, int width, SDL_Color c) {
  Fill(s, {r.x, r.y, r.w, width}, c);
  Fill(s, {r.x, r.y + r.h - width, r.w, width}, c);
  Fill(s, {r.x, r.y, width, r.h}, c);
  Fill(s, {r.x + r.w - width, r.y, width, r.h}, c);
}

}  // namespace

// The fonts have to be closed while SDL_ttf is still up; left to the members' own destruction they
// would go after TTF_Quit. Quit is called only if this painter's own TTF_Init succeeded.
MenuPainter::~MenuPainter() {
  picture_.reset();
  fonts_.clear();
  if (ttf_) TTF_Quit();
}

// One font is kept per size, and no size goes below 6. The pointer belongs to the map and stays
// good until the painter is destroyed. A failed open is not stored, so the next call tries again.
TTF_Font* MenuPainter::Font(int pixels) {
  pixels = std::max(6, pixels);
  auto found = fonts_.find(pixels);
  if (found != fonts_.end()) return found->second.get();
  const std::span<const std::uint8_t> face = assets::FallbackFontFace();
  FontPtr font(
      TTF_OpenFontRW(SDL_RWFromConstMem(face.data(), static_cast<int>(face.size())), 1, pixels));
  // Taken before the move, which leaves `font` empty.
  TTF_Font* kept = font.get();
  if (font) fonts_.emplace(pixels, std::move(font));
  return kept;
}

// Each try is nine tenths of the last, rounded down: 20, 18, 16, 14, 12, 10, 9, 8, 7, 6. At 6 the
// text is returned even if too wide, which also ends the loop when `room` is zero or negative.
// Empty text gives null, which `put` in Picture skips.
SurfacePtr MenuPainter::Text(const std::string& text, int pixels, SDL_Color colour, int room) {
  if (text.empty()) return nullptr;
  for (int size = pixels;; size = std::max(6, size * 9 / 10)) {
    TTF_Font* font = Font(size);
    if (font == nullptr) return nullptr;
    SurfacePtr words(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (!words || words->w <= room || size <= 6) return words;
  }
}

SDL_Surface* MenuPainter::Picture(const MenuView& view, const SDL_Rect& place, SDL_Rect& where) {
  if (view.Rows.empty() || place.h <= 0 || place.w <= 0) return nullptr;
  // The view is laid out for a picture 480 rows high. At 1080 rows the scale is 2.25, so 12
  // becomes 27 and 2 becomes 5 (4.5 rounded away from zero).
  const double scale = place.h / 480.0;
  const auto px = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
  where = SDL_Rect{place.x + px(view.Panel.X), place.y + px(view.Panel.Y), px(view.Panel.W),
                   px(view.Panel.H)};
  // Only the size of the place matters to the picture. `where` is already set above, so a picture
  // that merely moved is reused at its new position.
  if (picture_ && view == view_ && place.w == place_.w && place.h == place_.h)
    return picture_.get();
  // SDL_ttf is started at the first menu shown; a failed start is tried again at the next call.
  if (!ttf_) ttf_ = TTF_Init() == 0;
  if (!ttf_) return nullptr;
  picture_.reset(SDL_CreateRGBSurfaceWithFormat(0, where.w, where.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!picture_) return nullptr;
  // Raised only once there is a new surface, and not for a reused one, so a copy is renewed just
  // when the pixels may differ.
  ++generation_;
  view_ = view;
  place_ = place;
  SDL_Surface* s = picture_.get();
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  Fill(s, {0, 0, s->w, s->h}, {10, 12, 24, 215});
  const int line = std::max(1, px(2));
  Frame(s, {0, 0, s->w, s->h}, line, {200, 200, 220, 255});
  // Positions relative to the panel, in the surface's pixels.
  const auto at = [&](const MenuBox& b) {
    return SDL_Rect{px(b.X - view.Panel.X), px(b.Y - view.Panel.Y), px(b.W), px(b.H)};
  };
  // Takes the rendered words and frees them on return. `x` is their left edge, or their middle
  // when centred; vertically they are centred in `h`.
  const auto put = [&](SurfacePtr words, int x, int y, int h, bool centred = false) {
    if (!words) return;
    SDL_SetSurfaceBlendMode(words.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect to{centred ? x - words->w / 2 : x, y + (h - words->h) / 2, words->w, words->h};
    SDL_BlitSurface(words.get(), nullptr, s, &to);
  };
  const int text = px(view.TextHeight);
  put(Text(view.Title, px(view.TextHeight + 8), kText, s->w - 2 * px(12)), s->w / 2,
      px(view.TitleTop), px(view.TitleHeight), true);
  // Rows scrolled out above or below: a triangle at the title's and the footer's right (the
  // face keeps no such sign).
  const auto triangle = [&](int middleY, bool up) {
    // Row i is 2w + 1 pixels wide. With half = 6 the upward mark has rows of 1, 3, 5, 7, 9 and 11
    // pixels, the downward one the same in reverse.
    const int half = std::max(2, px(view.FooterText > 0 ? view.FooterText : 12) / 2);
    const int x = s->w - px(20);
    for (int i = 0; i < half; ++i) {
      const int w = up ? i : half - 1 - i;
      Fill(s, {x - w, middleY - half / 2 + i, 2 * w + 1, 1}, kHint);
    }
  };
  if (view.MoreAbove) triangle(px(view.TitleTop + view.TitleHeight / 2), true);
  if (view.MoreBelow) triangle(s->h - px(view.FooterUp) + px(view.FooterHeight) / 2, false);
  for (const MenuRow& row : view.Rows) {
    if (row.Hidden) continue;
    const SDL_Rect box = at(row.At);
    // The highlight: an inverse box and a marker, not colour alone.
    const SDL_Color ink = row.Selected ? kInverse : row.Enabled ? kText : kDim;
    // The box goes down before any of the row's words, since the fill would wipe them out.
    if (row.Selected) {
      Fill(s, box, {235, 235, 240, 255});
      put(Text("\u25b6", text, kInverse, box.w), box.x + px(6), box.y, box.h);
    }
    const int labelX = box.x + px(view.LabelIndent);
    // The columns are given in the same coordinates as the panel, so its left edge is taken off. A
    // secondX of 0 means that there is no second column.
    const int valueX = px(view.ValueColumn - view.Panel.X);
    const int secondX = view.SecondColumn > 0 ? px(view.SecondColumn - view.Panel.X) : 0;
    // Stops 8 units short of the values: a long label is set smaller instead of running into them.
    const int labelRoom = valueX - labelX - px(8);
    put(Text(row.Label, text, ink, labelRoom), labelX, box.y, box.h);
    const SDL_Color valueInk = row.Noted && !row.Selected ? kNote : ink;
    int valueAt = valueX;
    // A negative level means a row without a bar; 0 draws the empty frame.
    if (row.Bar >= 0) {
      const SDL_Rect bar = at(row.BarAt);
      Frame(s, bar, std::max(1, px(1)), ink);
      // Ten cells, the lit ones filled: the level reads without the number too.
      const int gap = std::max(1, px(2));
      // Both edges of a cell come from the whole inner width, so rounding does not add up: 95
      // pixels give edges at 0, 9, 19, 28 and so on to exactly 95.
      for (int i = 0; i < 10; ++i) {
        const int x0 = bar.x + gap + (bar.w - 2 * gap) * i / 10;
        const int x1 = bar.x + gap + (bar.w - 2 * gap) * (i + 1) / 10;
        if (i < row.Bar)
          Fill(s, {x0 + (i > 0 ? gap / 2 : 0), bar.y + 2 * gap, x1 - x0 - gap / 2, bar.h - 4 * gap},
               ink);
      }
      valueAt = bar.x + bar.w + px(10);
    }
    // The value may run up to the second column, or to the row's right edge when there is none.
    const int valueEnd = secondX > 0 ? secondX - px(8) : box.x + box.w - px(6);
    put(Text((row.Noted ? "\u2192 " : "") + row.Value, text, valueInk, valueEnd - valueAt), valueAt,
        box.y, box.h);
    if (secondX > 0)
      put(Text(row.Second, text, valueInk, box.x + box.w - px(6) - secondX), secondX, box.y, box.h);
  }
  const int footerHeight = px(view.FooterHeight);
  const int statusY = s->h - px(view.StatusUp);
  if (!view.Status.empty())
    put(Text(view.Status, text, kNote, s->w - 2 * px(12)), s->w / 2, statusY, px(view.StatusHeight),
        true);
  // Clear of the marks of rows below.
  const int footerRoom = s->w - 2 * px(view.MoreBelow ? 36 : 12);
  // A FooterText of 0 means no size of its own: the footer is then 4 units smaller than the rows'
  // text.
  put(Text(view.Footer, px(view.FooterText > 0 ? view.FooterText : view.TextHeight - 4), kHint,
           footerRoom),
      s->w / 2, s->h - px(view.FooterUp), footerHeight, true);
  // Drawn last, because its fill replaces the rows beneath it.
  if (!view.Prompt.empty()) {
    // The wait for a key stands over the rows, in a box of its own.
    const SDL_Rect box{px(20), s->h / 2 - px(34), s->w - 2 * px(20), px(68)};
    Fill(s, box, {30, 30, 60, 250});
    Frame(s, box, line, kNote);
    put(Text(view.Prompt, px(view.TextHeight + 3), kText, box.w - 2 * px(10)), s->w / 2, box.y,
        box.h, true);
  }
  return picture_.get();
}

}  // namespace vx
