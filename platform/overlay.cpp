// The message layer's picture.
#include "platform/overlay.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "assets/fallback_font.h"

namespace vx {
namespace {

// Breaks a message into lines no wider than `width`: at spaces, else after a dash, else between
// two characters; a character wider than that alone stands on a line of its own.
std::vector<std::string> Wrap(TTF_Font* font, std::string_view text, int width) {
  // The copy gives SDL_ttf the terminating zero that a view lacks. A measurement that fails counts
  // as too wide.
  const auto fits = [&](std::string_view part) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, std::string(part).c_str(), &w, &h) == 0 && w <= width;
  };
  // In UTF-8 the bytes 10xxxxxx continue a character, so a cut before one would split it.
  const auto startsCharacter = [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  };
  std::vector<std::string> lines;
  // Every pass removes at least one byte, so the loop ends, and no line is empty.
  while (!text.empty()) {
    if (fits(text)) {
      lines.emplace_back(text);
      break;
    }
    std::size_t cut = 0, next = 0;
    // A later kind of break is tried only if the earlier ones gave no cut. Within a kind the last
    // start that fits wins: with room for 13 equal characters, "saved as shot-01.png" is cut at
    // index 8, not 5, leaving "saved as" and "shot-01.png".
    for (int kind = 0; kind < 3 && cut == 0; ++kind) {
      for (std::size_t i = 1; i < text.size(); ++i) {
        const bool breaks = kind == 0   ? text[i] == ' '
                            : kind == 1 ? text[i - 1] == '-' && startsCharacter(text[i])
                                        : startsCharacter(text[i]);
        if (!breaks) continue;
        // Longer starts are no narrower.
        if (!fits(text.substr(0, i))) break;
        cut = i;
        // The space at a break is dropped; a dash stays at the end of its line.
        next = kind == 0 ? i + 1 : i;
      }
    }
    // Not even the first character fits: it is taken whole, with its continuation bytes.
    if (cut == 0) {
      cut = 1;
      while (cut < text.size() && !startsCharacter(text[cut])) ++cut;
      next = cut;
    }
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(next);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

}  // namespace

// The font is closed before TTF_Quit, which must come after the last use of SDL_ttf.
OverlayPainter::~OverlayPainter() {
  picture_.reset();
  font_.reset();
  if (ttf_) TTF_Quit();
}

SDL_Surface* OverlayPainter::Picture(std::string_view text, int pictureHeight) {
  if (text.empty() || pictureHeight <= 0) return nullptr;
  // The surface stays the painter's and is replaced when the text or the height changes. After a
  // failure picture_ is null, so the same message is tried again.
  if (picture_ && text == text_ && pictureHeight == height_) return picture_.get();
  if (!ttf_) ttf_ = TTF_Init() == 0;
  if (!ttf_) return nullptr;
  // A twentieth of the picture: 24 pixels at 480 rows, 108 at 2160.
  const int size = std::max(12, pictureHeight / 20);
  const std::span<const std::uint8_t> face = assets::FallbackFontFace();
  if (!font_ || pictureHeight != height_) {
    font_.reset(
        TTF_OpenFontRW(SDL_RWFromConstMem(face.data(), static_cast<int>(face.size())), 1, size));
  }
  picture_.reset();
  // Counted before the steps that can fail, as the old picture is already gone.
  ++generation_;
  text_ = text;
  height_ = pictureHeight;
  if (!font_) return nullptr;
  const auto open = [&](int points) {
    return FontPtr(
        TTF_OpenFontRW(SDL_RWFromConstMem(face.data(), static_cast<int>(face.size())), 1, points));
  };
  const auto wide = [](TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? w : 0;
  };
  // A long message (a screenshot's name) is set smaller until it fits across the picture, down
  // to three quarters of the size; past that (the smallest windows) it is broken into lines.
  const int room = pictureHeight * 4 / 3 - 2 * std::max(4, pictureHeight / 40);
  const int floor = std::max(8, size * 3 / 4);
  const auto padFor = [](int points) { return std::max(4, points / 3); };
  TTF_Font* font = font_.get();
  FontPtr smaller;
  int fitted = size;
  // The size is scaled by the room over the width, and drops by at least 1 a pass until it reaches
  // the floor. At 480 rows a text 700 wide at size 24 goes to 24 * 600 / 700 = 20, then is
  // measured again, since widths do not scale exactly.
  for (int width = wide(font, text_); width + 2 * padFor(fitted) > room && fitted > floor;) {
    fitted = std::max(floor, std::min(fitted - 1, fitted * (room - 2 * padFor(fitted)) / width));
    FontPtr again = open(fitted);
    if (!again) break;
    // font_ keeps the full size, ready for the next message at this height.
    smaller = std::move(again);
    font = smaller.get();
    width = wide(font, text_);
  }
  const int pad = padFor(fitted);
  std::vector<std::string> lines = {text_};
  if (wide(font, text_) + 2 * pad > room) lines = Wrap(font, text_, room - 2 * pad);
  std::vector<SurfacePtr> words;
  int width = 0, height = 0;
  for (const std::string& line : lines) {
    words.emplace_back(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
    // One line that cannot be rendered gives up the whole picture.
    if (!words.back()) return nullptr;
    width = std::max(width, words.back()->w);
    height += words.back()->h;
  }
  // A full pad goes on the left and on the right, but only half a pad above and below the lines.
  picture_.reset(SDL_CreateRGBSurfaceWithFormat(0, width + 2 * pad, height + pad, 32,
                                                SDL_PIXELFORMAT_ARGB8888));
  if (!picture_) return nullptr;
  SDL_FillRect(picture_.get(), nullptr, SDL_MapRGBA(picture_->format, 0, 0, 0, 170));
  int y = pad / 2;
  for (const SurfacePtr& line : words) {
    SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{pad, y, line->w, line->h};
    SDL_BlitSurface(line.get(), nullptr, picture_.get(), &at);
    y += line->h;
  }
  // Makes the box's alpha of 170 count when the picture is blitted.
  SDL_SetSurfaceBlendMode(picture_.get(), SDL_BLENDMODE_BLEND);
  return picture_.get();
}

// The top left corner of the place, set in by a fortieth of its height, at least 4 pixels. The
// picture is read for its size and must not be null.
SDL_Rect OverlayPainter::Where(const SDL_Surface* picture, const SDL_Rect& place) {
  const int margin = std::max(4, place.h / 40);
  return SDL_Rect{place.x + margin, place.y + margin, picture->w, picture->h};
}

}  // namespace vx
