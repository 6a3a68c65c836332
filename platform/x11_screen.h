// What the X server itself says about the game's window and its screen, where SDL's own view
// can be out of date: SDL keeps the display sizes it saw at start, and takes a full-screen window
// for granted although only a window manager makes one.
#pragma once

#include <SDL.h>

namespace vx {

struct ScreenRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Where the window is on the screen now, border not included. False when it is not an X window.
bool RealWindowRect(SDL_Window* window, ScreenRect& rect);
// The size of the X screen now. False when the window is not an X window.
bool RealScreenSize(SDL_Window* window, int& width, int& height);
// True while a window manager that can make windows full screen (EWMH) runs.
bool FullScreenWindowManager(SDL_Window* window);
// Asks for the screen's size changes to come as SDL_SYSWMEVENT; IsScreenChange picks them out.
void WatchScreenChanges(SDL_Window* window);
bool IsScreenChange(const SDL_Event& event);

}  // namespace vx
