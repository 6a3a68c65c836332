// A started game over the headless display, with helpers to reach a phase quickly.
#pragma once

#include <gtest/gtest.h>

#include "game/state.h"
#include "tools/headless.h"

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

  HeadlessGame game;
};

}  // namespace vx::test
