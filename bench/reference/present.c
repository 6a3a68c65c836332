// The floor for the game's presentation: the plain way of showing a 640 x 480 picture at 60
// frames a second. Each frame a small rectangle of the picture changes, the whole picture goes
// into the window surface (plain shared memory) by SDL_BlitScaled at the place the game would
// use (centred, the largest size of its proportions) and the window is updated. Full screen on
// the desktop, or with --window a 640 x 480 window where the blit is 1:1. --depth 16 or 24 is
// the picture's format (RGB565 or BGR24, as the game's frame); --depth 32 is the window's own
// (XRGB8888), where the blit converts nothing. Escape or a close ends it.
// tools/measure.sh runs it alternately with the game and judges the game by the ratio.
#include <SDL.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  int windowed = 0, depth = 16;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--window") == 0)
      windowed = 1;
    else if (strcmp(argv[i], "--depth") == 0 && i + 1 < argc)
      depth = atoi(argv[++i]);
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("present floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                       windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (depth != 16 && depth != 24 && depth != 32) return 2;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, depth,
                                                        depth == 16   ? SDL_PIXELFORMAT_RGB565
                                                        : depth == 24 ? SDL_PIXELFORMAT_BGR24
                                                                      : SDL_PIXELFORMAT_RGB888);
  if (window == NULL || picture == NULL) return 1;
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_FillRect(picture, NULL, SDL_MapRGB(picture->format, 255, 255, 255));
  const Uint64 hz = SDL_GetPerformanceFrequency();
  Uint64 due = SDL_GetPerformanceCounter();
  for (unsigned frame = 0;; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) goto done;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) goto done;
    }
    // The surface is asked for each frame: the window may have been resized.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == NULL) return 1;
    SDL_Rect square = {(int)(frame * 4 % 600), 200, 40, 40};
    SDL_FillRect(picture, &square, SDL_MapRGB(picture->format, frame & 255, 80, 160));
    SDL_Rect place = {0, 0, target->w, target->h};
    if ((Sint64)target->w * 480 <= (Sint64)target->h * 640) {
      place.h = target->w * 480 / 640;
      place.y = (target->h - place.h) / 2;
    } else {
      place.w = target->h * 640 / 480;
      place.x = (target->w - place.w) / 2;
    }
    SDL_BlitScaled(picture, NULL, target, &place);
    SDL_UpdateWindowSurface(window);
    due += hz / 60;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (due > now)
      SDL_Delay((Uint32)((due - now) * 1000 / hz));
    else
      due = now;
  }
done:
  SDL_FreeSurface(picture);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
