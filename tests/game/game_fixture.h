// A started game over the headless display, with helpers to reach a phase quickly.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "game/state.h"
#include "platform/headless/headless.h"

namespace vx::test {

class GameTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kSeed = 12345;
  GameTest() : game(kSeed) {}

  TMainForm& form() { return game.Form(); }
  TSurface& surface() { return game.Surface(); }

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) game.Tick();
  }
  // Runs the 201 intro frames; the next tick is the first play frame.
  void SkipIntro() { Ticks(201); }
  // Keeps every hen out of the way: dead, so that only what a test sets up is on the field.
  void ClearFlock(int count) {
    HenCount = count;
    for (THen& hen : Hens) hen = THen{};
  }
  void PlaceHen(int slot, int x, int speed, bool right) {
    Hens[slot] = THen{x, 360, speed, true, right};
  }
  // A surface pixel as red, green, blue.
  std::uint32_t Rgb(int x, int y) { return surface().GetRGB(x, y); }

  // The picture alone at (x, y) on a white surface of the frame's size and format.
  TSurface PictureAlone(const TPictureItem& item, int x, int y) {
    TSurface alone;
    alone.Create(surface().Width(), surface().Height(), surface().BitCount());
    FillSurface(alone, 0xFFFFFF);
    DrawPicture(alone, item, x, y, 0);
    return alone;
  }
  // True when every opaque pixel of the picture drawn at (x, y) shows on the frame: it was
  // drawn there and nothing drawn later covers it.
  bool Shows(const TPictureItem& item, int x, int y) {
    const TSurface alone = PictureAlone(item, x, y);
    const std::uint32_t white = alone.MapColor(255, 255, 255);
    int opaque = 0;
    for (int py = 0; py < alone.Height(); ++py) {
      for (int px = 0; px < alone.Width(); ++px) {
        if (alone.GetPixel(px, py) == white) continue;  // white is never drawn
        ++opaque;
        if (alone.GetPixel(px, py) != surface().GetPixel(px, py)) return false;
      }
    }
    return opaque > 0;
  }
  // True when the frame shows the picture at (x, y) and nothing else.
  bool ShowsOnly(const TPictureItem& item, int x, int y) {
    const TSurface alone = PictureAlone(item, x, y);
    for (int py = 0; py < alone.Height(); ++py) {
      if (std::memcmp(alone.Row(py), surface().Row(py), alone.Width() * alone.BytesPerPixel()))
        return false;
    }
    return true;
  }

  HeadlessGame game;
};

}  // namespace vx::test
