// The tests' entry: SDL's drivers that need no screen and no sound card, unless the caller
// chose others; the platform's picture decoder and glyphs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/drawing.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  vx::InstallPlatformDrawing();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
