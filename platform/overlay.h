// The message layer's picture, drawn over the scaled picture at presentation (the timing is
// port/messages.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdl_ptrs.h"
#include "port/messages.h"

namespace vx {

// The message's picture: light text on a dark translucent box, in the built-in face, its size
// following the picture's height so that it reads the same at 640 x 480 and at 4K; a message too
// long for the picture's width (a 4:3 picture's) is set smaller to fit it.
class OverlayPainter {
 public:
  OverlayPainter() = default;
  ~OverlayPainter();
  OverlayPainter(const OverlayPainter&) = delete;
  OverlayPainter& operator=(const OverlayPainter&) = delete;

  // Null when there is nothing to draw or the face cannot be opened.
  SDL_Surface* Picture(std::string_view text, int pictureHeight);
  // Where the message goes, for a picture placed at `place` (top-left, a margin in).
  static SDL_Rect Where(const SDL_Surface* picture, const SDL_Rect& place);
  // Counts the pictures made, so that a copy of one (a texture) knows when it is stale.
  unsigned Generation() const { return generation_; }

 private:
  bool ttf_ = false;
  unsigned generation_ = 0;
  int height_ = 0;
  std::string text_;
  FontPtr font_;
  SurfacePtr picture_;
};

}  // namespace vx
