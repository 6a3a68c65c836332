// The stock-SDL reference frame.
#include "bench/stock.h"

#include <SDL2_rotozoom.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

#include "assets/embedded.h"
#include "display/canvas_font.h"
#include "platform/font.h"

namespace vx::bench {

namespace {

// SDL_ttf reports through SDL's error string too, so this serves the TTF calls as well. It must
// run before another SDL call replaces that string.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

SurfacePtr LoadPicture(int index) {
  const assets::EmbeddedFile& file = assets::kPictures[index];
  // The trailing 1 makes the loader close the RWops, on failure too. The embedded bytes are only
  // read, and the surface gets its own pixels.
  SurfacePtr bitmap(SDL_LoadBMP_RW(SDL_RWFromConstMem(file.Data, static_cast<int>(file.Size)), 1));
  if (!bitmap) Fail(std::string("SDL_LoadBMP ") + file.Name);
  return bitmap;
}

// A white colour key, with RLE when the surface is blitted as it is, frame after frame.
void KeyWhite(SDL_Surface* surface, bool rle) {
  // The key is a pixel value in this surface's own format, so a picture is keyed after its
  // conversion.
  SDL_SetColorKey(surface, SDL_TRUE, SDL_MapRGB(surface->format, 255, 255, 255));
  if (rle) SDL_SetSurfaceRLE(surface, 1);
}

}  // namespace

StockScene::StockScene(int depth, SunSource sun) {
  pixels_.Create(kFieldWidth, kFieldHeight, depth);
  // Our 24-bit pixels are stored blue, green, red: SDL calls that BGR24.
  const Uint32 format = depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_BGR24;
  // The surface borrows the pixel memory of pixels_ and never frees it. pixels_ is declared first
  // and so destroyed last, which keeps the memory alive as long as screen_.
  screen_.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels_.WritableData(), kFieldWidth,
                                                   kFieldHeight, depth, pixels_.Pitch(), format));
  if (!screen_) Fail("SDL_CreateRGBSurfaceWithFormatFrom");
  // Load converts the pictures to the format of target_, so this has to be set first.
  target_ = screen_.get();
  Load(sun);
}

StockScene::StockScene(SDL_Surface* into, SunSource sun) : target_(into) {
  Load(sun);
}

void StockScene::Load(SunSource sun) {
  for (int i = 0; i < TDXImageList::kCount; ++i) {
    const SurfacePtr bitmap = LoadPicture(i);
    pictures_[i].reset(SDL_ConvertSurface(bitmap.get(), target_->format, 0));
    if (!pictures_[i]) Fail("SDL_ConvertSurface");
    KeyWhite(pictures_[i].get(), true);
    // The first blit makes the RLE form; frames find it made.
    SDL_BlitSurface(pictures_[i].get(), nullptr, target_, nullptr);
  }
  // The sun is loaded again in its file format, because the copy in pictures_ now has the target's
  // format.
  sun_ = LoadPicture(kSunPicture);
  if (sun == SunSource::Rgba) {
    sun_.reset(SDL_ConvertSurfaceFormat(sun_.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!sun_) Fail("SDL_ConvertSurfaceFormat");
  }
  KeyWhite(sun_.get(), false);

  if (TTF_Init() != 0) Fail("TTF_Init");
  ttfStarted_ = true;
  font_.reset(TTF_OpenFont(ChooseFontFace().c_str(), FontPixelHeight(22)));
  if (!font_) Fail("TTF_OpenFont");
  TTF_SetFontKerning(font_.get(), 0);
  WriteBanner();
}

StockScene::~StockScene() {
  // Members are destroyed only after this body, so the font is closed here by hand, before
  // TTF_Quit shuts the library down.
  font_.reset();
  if (ttfStarted_) TTF_Quit();
}

void StockScene::DrawSun(int angle) {
  // The mask wraps the angle into 0 to 255: 64 gives -90 degrees, a quarter turn clockwise, and
  // 256 gives 0 again.
  const double degrees = -360.0 * (angle & 255) / 256.0;  // rotozoom turns counter-clockwise
  const SurfacePtr turned(rotozoomSurface(sun_.get(), degrees, 1.0, SMOOTHING_OFF));
  if (!turned) return;
  KeyWhite(turned.get(), false);
  // The turned surface changes size with the angle, so half its size is taken off to hold the
  // centre still: one 100 pixels wide starts at kSunX - 50.
  SDL_Rect at{kSunX - turned->w / 2, kSunY - turned->h / 2, 0, 0};
  SDL_BlitSurface(turned.get(), nullptr, target_, &at);
}

void StockScene::Blit(int index, int x, int y) {
  SDL_Rect at{x, y, 0, 0};
  SDL_BlitSurface(pictures_[index].get(), nullptr, target_, &at);
}

void StockScene::WriteBanner() {
  // Solid rendering gives an 8-bit surface with its background keyed out, so only the letters are
  // blitted.
  const SurfacePtr text(TTF_RenderUTF8_Solid(font_.get(), kBanner, SDL_Color{0, 0, 0, 255}));
  if (!text) return;
  SDL_Rect at{kBannerX, kBannerY, 0, 0};
  SDL_BlitSurface(text.get(), nullptr, target_, &at);
}

void StockScene::ComposeFrame(const FrameState& state) {
  SDL_FillRect(target_, nullptr, SDL_MapRGB(target_->format, 255, 255, 255));
  DrawSun(state.SunAngle);
  Blit(kDesertPicture, 0, kDesertY);
  // Two copies one field width apart follow the drift: with a 640-pixel field, SeaX 200 puts them
  // at -440 and 200.
  Blit(kSeaPicture, state.SeaX - kFieldWidth, kSeaY);
  Blit(kSeaPicture, state.SeaX, kSeaY);
  for (int x : kHenX) Blit(kHenPicture, x, kGroundY);
  Blit(kExplosionStage, kExplosionX, kExplosionY);
  Blit(kBombPicture, kBombX, kBombY);
  Blit(kJetPicture, state.JetX, kJetY);
  WriteBanner();
}

}  // namespace vx::bench
