// The play frame the benchmarks compose: the frame surface, the pictures and the text context of
// one display depth, set up as the drawing surface sets them up when it comes up, and the frame
// drawn with the same operations, in the same order, as the frame loop draws it.
#pragma once

#include <array>
#include <cstdint>

#include "display/canvas.h"
#include "display/sprites.h"
#include "display/surface.h"
#include "game/playfield.h"

namespace vx::bench {

inline constexpr int kHens = 20;

// What moves from frame to frame of the composed frame; everything else stands still.
struct FrameState {
  int SunAngle = 1;
  int SeaX = 639;
  int JetX = 400;
};

// Frame n of a long play: the sun turns, the sea drifts and the jet crosses as in the game.
FrameState FrameAt(long n);

// The fixed part of the composed frame: a full flock across the ground (the outer hens partly
// off the screen), the biggest explosion stage, a falling bomb and the level banner.
inline constexpr std::array<int, kHens> kHenX = {-45, -11, 23,  57,  91,  125, 159, 193, 227, 261,
                                                 295, 329, 363, 397, 431, 465, 499, 533, 567, 601};
inline constexpr int kExplosionStage = kExplosionPictures[2];  // the tallest stage
inline constexpr int kExplosionX = 250;
inline constexpr int kBombX = 330;
inline constexpr int kBombY = 200;
inline constexpr char kBanner[] = "LEVEL : 12";

class Scene {
 public:
  // depth: the frame surface's bits per pixel (16 or 24).
  explicit Scene(int depth);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  TSurface& Surface() { return surface_; }
  TDXImageList& Images() { return images_; }
  TCanvas& Canvas() { return canvas_; }

  // The whole play frame: fill, sun, desert, sea twice, hens, explosion, bomb, jet, banner.
  void ComposeFrame(const FrameState& state);
  // The text as the frame loop writes it, settings included.
  void WriteBanner();

 private:
  TSurface surface_;
  TDXImageList images_;
  TCanvas canvas_;
};

}  // namespace vx::bench
