// The reference: the same play frame composed the stock SDL way. The pictures are loaded with
// SDL_LoadBMP, converted once to the screen format and given a white colour key with RLE; the
// sun is turned each frame with SDL2_gfx's rotozoomSurface and blitted; the banner is rendered
// each frame with SDL_ttf and blitted.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>

#include "bench/scene.h"
#include "platform/sdl_ptrs.h"

namespace vx::bench {

// The sun's source for rotozoomSurface: its own 8-bit palettized picture, or that picture
// converted once to 32-bit RGBA (the two formats rotozoomSurface turns without converting).
enum class SunSource { Palettized, Rgba };

class StockScene {
 public:
  StockScene(int depth, SunSource sun);
  // Composing into a surface of the caller's (any format SDL blits to, say a window's surface),
  // which must outlive the scene; Pixels() is then empty.
  StockScene(SDL_Surface* into, SunSource sun);
  ~StockScene();
  StockScene(const StockScene&) = delete;
  StockScene& operator=(const StockScene&) = delete;

  // The frame's pixels, laid out as our frame surface, so the two frames can be compared.
  TSurface& Pixels() { return pixels_; }
  SDL_Surface* Screen() { return target_; }

  void ComposeFrame(const FrameState& state);
  // rotozoomSurface of the sun at our angle (256ths of a turn, clockwise), then its blit with
  // the turned picture's centre on (90, 70).
  void DrawSun(int angle);
  void Blit(int index, int x, int y);
  void WriteBanner();

 private:
  void Load(SunSource sun);

  TSurface pixels_;
  SurfacePtr screen_;
  SDL_Surface* target_ = nullptr;  // screen_ or the caller's
  std::array<SurfacePtr, TDXImageList::kCount> pictures_;
  SurfacePtr sun_;
  FontPtr font_;
  bool ttfStarted_ = false;
};

}  // namespace vx::bench
