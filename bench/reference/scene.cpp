// The plain SDL port of the game's play frame, for tools/measure.sh: the scene of the benchmarks
// (bench/stock.h: the game's embedded pictures converted once to the window's format with a white
// colour key, SDL_FillRect, SDL_BlitSurface, the sun turned by SDL2_gfx, the banner by SDL_ttf)
// composed each frame as the sun turns, the sea drifts and the jet crosses, and shown with
// SDL_UpdateWindowSurface, paced to 60 frames a second. In the 640 x 480 window (--window) it is
// composed straight into the window surface; full screen on the desktop it is composed into a
// 640 x 480 surface of the window's format and SDL_BlitScaled to the game's place. Escape or a
// close ends it.
#include "bench/scene.h"

#include <SDL.h>

#include <cstring>
#include <exception>
#include <memory>

#include "bench/stock.h"
#include "display/geometry.h"
#include "platform/sdl_ptrs.h"

namespace {

int Run(bool windowed) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("plain port", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, vx::kFieldWidth, vx::kFieldHeight,
                                        windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (window == nullptr) return 1;
  std::unique_ptr<vx::bench::StockScene> scene;
  vx::SurfacePtr picture;
  SDL_Surface* sceneOn = nullptr;  // the window surface the scene was made for
  const Uint64 hz = SDL_GetPerformanceFrequency();
  Uint64 due = SDL_GetPerformanceCounter();
  for (long frame = 0;; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return 0;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return 0;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr) return 1;
    const bool direct = target->w == vx::kFieldWidth && target->h == vx::kFieldHeight;
    if (target != sceneOn) {
      scene.reset();
      picture.reset();
      SDL_Surface* into = target;
      if (!direct) {
        picture.reset(SDL_CreateRGBSurfaceWithFormat(0, vx::kFieldWidth, vx::kFieldHeight, 32,
                                                     target->format->format));
        if (!picture) return 1;
        SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE);
        into = picture.get();
      }
      scene = std::make_unique<vx::bench::StockScene>(into, vx::bench::SunSource::Palettized);
      sceneOn = target;
    }
    scene->ComposeFrame(vx::bench::FrameAt(frame));
    if (!direct) {
      SDL_Rect place = {0, 0, target->w, target->h};
      if (static_cast<Sint64>(target->w) * vx::kFieldHeight <=
          static_cast<Sint64>(target->h) * vx::kFieldWidth) {
        place.h = target->w * vx::kFieldHeight / vx::kFieldWidth;
        place.y = (target->h - place.h) / 2;
      } else {
        place.w = target->h * vx::kFieldWidth / vx::kFieldHeight;
        place.x = (target->w - place.w) / 2;
      }
      SDL_BlitScaled(picture.get(), nullptr, target, &place);
    }
    SDL_UpdateWindowSurface(window);
    due += hz / 60;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (due > now)
      SDL_Delay(static_cast<Uint32>((due - now) * 1000 / hz));
    else
      due = now;
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool windowed = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--window") == 0) windowed = true;
  int result = 1;
  try {
    result = Run(windowed);
  } catch (const std::exception& e) {
    SDL_Log("plain port: %s", e.what());
  }
  SDL_Quit();
  return result;
}
