// The floor for the game's start: the plainest SDL program that shows a first frame as the game
// does, in a full-screen desktop window through the window surface in plain shared memory. It
// fills the surface once, shows it, and waits for Escape or a close. tools/measure.sh starts it
// alternately with the game and judges the game's start by the ratio.
#include <SDL.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  // As the game does on X11: the window surface without SDL's renderer behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("start floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                       SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
  if (surface == NULL) return 1;
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  for (;;) {
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) break;
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
