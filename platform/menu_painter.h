// The pause menu's picture, drawn over the scaled picture at presentation like the messages (the
// menu itself is port/menu.h): its panel at the picture's scale, in the built-in face, so that
// it is as sharp at 4K as at 640 x 480.
#pragma once

#include <SDL.h>

#include <map>

#include "platform/sdl_ptrs.h"
#include "port/menu.h"

namespace vx {

class MenuPainter {
 public:
  MenuPainter() = default;
  ~MenuPainter();
  MenuPainter(const MenuPainter&) = delete;
  MenuPainter& operator=(const MenuPainter&) = delete;

  // The panel for a picture placed at `place`; null when the menu is closed or the face cannot
  // be opened. `where` is where it goes.
  SDL_Surface* Picture(const MenuView& view, const SDL_Rect& place, SDL_Rect& where);
  // Counts the pictures made, so that a copy of one (a texture) knows when it is stale.
  unsigned Generation() const { return generation_; }

 private:
  TTF_Font* Font(int pixels);
  // The text at `pixels` high, set smaller until it is no wider than `room`.
  SurfacePtr Text(const std::string& text, int pixels, SDL_Color colour, int room);

  bool ttf_ = false;
  unsigned generation_ = 0;
  MenuView view_;
  SDL_Rect place_{0, 0, 0, 0};
  std::map<int, FontPtr> fonts_;
  SurfacePtr picture_;
};

}  // namespace vx
