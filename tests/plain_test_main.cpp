// The entry of the tests that link no SDL: never the player's settings file, even where the
// caller has a config folder of their own (a test that wants a file sets one up itself); no one,
// root neither, can make a folder under /dev/null. Windows keeps its settings elsewhere, and
// these tests there read none.
#include <gtest/gtest.h>
#include <stdlib.h>

int main(int argc, char** argv) {
#ifndef _WIN32
  setenv("XDG_CONFIG_HOME", "/dev/null/vondrelix-tests", 1);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
