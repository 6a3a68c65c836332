// The message layer's picture.
#include "platform/overlay.h"

#include <algorithm>
#include <span>

#include "assets/fallback_font.h"

namespace vx {

OverlayPainter::~OverlayPainter() {
  picture_.reset();
  font_.reset();
  if (ttf_) TTF_Quit();
}

SDL_Surface* OverlayPainter::Picture(std::string_view text, int pictureHeight) {
  if (text.empty() || pictureHeight <= 0) return nullptr;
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
  ++generation_;
  text_ = text;
  height_ = pictureHeight;
  if (!font_) return nullptr;
  const auto render = [&](TTF_Font* font) {
    return SurfacePtr(TTF_RenderUTF8_Blended(font, text_.c_str(), SDL_Color{255, 255, 255, 255}));
  };
  SurfacePtr words = render(font_.get());
  if (!words) return nullptr;
  int pad = std::max(4, size / 3);
  // A long message (a screenshot's name) is set smaller until it fits across the picture.
  const int room = pictureHeight * 4 / 3 - 2 * std::max(4, pictureHeight / 40);
  for (int fitted = size; words->w + 2 * pad > room && fitted > 8;) {
    fitted = std::max(8, std::min(fitted - 1, fitted * (room - 2 * pad) / words->w));
    FontPtr smaller(
        TTF_OpenFontRW(SDL_RWFromConstMem(face.data(), static_cast<int>(face.size())), 1, fitted));
    if (!smaller) break;
    SurfacePtr again = render(smaller.get());
    if (!again) break;
    words = std::move(again);
    pad = std::max(4, fitted / 3);
  }
  picture_.reset(SDL_CreateRGBSurfaceWithFormat(0, words->w + 2 * pad, words->h + pad, 32,
                                                SDL_PIXELFORMAT_ARGB8888));
  if (!picture_) return nullptr;
  SDL_FillRect(picture_.get(), nullptr, SDL_MapRGBA(picture_->format, 0, 0, 0, 170));
  SDL_SetSurfaceBlendMode(words.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect at{pad, pad / 2, words->w, words->h};
  SDL_BlitSurface(words.get(), nullptr, picture_.get(), &at);
  SDL_SetSurfaceBlendMode(picture_.get(), SDL_BLENDMODE_BLEND);
  return picture_.get();
}

SDL_Rect OverlayPainter::Where(const SDL_Surface* picture, const SDL_Rect& place) {
  const int margin = std::max(4, place.h / 40);
  return SDL_Rect{place.x + margin, place.y + margin, picture->w, picture->h};
}

}  // namespace vx
