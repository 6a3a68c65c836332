// The message layer: short messages ("Paused", "Volume 70 %") drawn over the scaled picture at
// presentation, never into the game's frame, fading out after about two seconds.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdl_ptrs.h"

namespace vx {

inline constexpr std::uint64_t kMessageShownMs = 2000;
inline constexpr std::uint64_t kMessageFadeMs = 500;

class Overlay {
 public:
  // A message that fades out; it stands in front of a held one while it lasts.
  void Show(std::string text, std::uint64_t nowMs);
  // A message that stays until released ("Paused").
  void Hold(std::string text) { held_ = std::move(text); }
  void Release() { held_.clear(); }

  struct Look {
    std::string_view Text;  // empty: nothing shown
    int Alpha = 0;          // 0 to 255
  };
  Look At(std::uint64_t nowMs) const;
  // True while what is shown differs from one moment to the next (a message showing or fading),
  // so that a held picture must be presented again.
  bool Changing(std::uint64_t nowMs) const;

 private:
  std::string text_;
  std::uint64_t shownAt_ = 0;
  std::string held_;
};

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
