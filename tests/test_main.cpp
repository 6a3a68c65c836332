// The tests' entry: SDL's drivers that need no screen and no sound card, unless the caller chose
// others; never the player's settings file; English; the platform's picture decoder and glyphs.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/drawing.h"

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The programs the tests start read no player's settings file and write none, even where the
  // caller has a config folder of their own (a test that wants a file sets one up itself); no one,
  // root neither, can make a folder under /dev/null.
  SDL_setenv("XDG_CONFIG_HOME", "/dev/null/vondrelix-tests", 1);
  // The programs the tests start speak English, whatever language the caller's session has (the
  // tests of the translations choose theirs).
  SDL_setenv("LANGUAGE", "en", 1);
  vx::InstallPlatformDrawing();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
