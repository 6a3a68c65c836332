// The tests' entry: SDL's drivers that need no screen and no sound card, unless the caller
// chose others; the platform's picture decoder and glyphs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/drawing.h"

namespace {

void SetUnlessSet(const char* name, const char* value) {
  if (std::getenv(name) != nullptr) return;
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 0);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  SetUnlessSet("SDL_VIDEODRIVER", "dummy");
  SetUnlessSet("SDL_AUDIODRIVER", "dummy");
  vx::InstallPlatformDrawing();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
