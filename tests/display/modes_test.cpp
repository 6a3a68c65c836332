// The full-screen mode chosen among the display's listed modes.
#include "display/modes.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

// A mode qualifies only if both sides are large enough, so 600 x 800 is passed over for its width.
// Among larger modes 4:3 comes first: 800 x 600 beats 1280 x 720.
TEST(DisplayModes, ExactSizeElseSmallestLargerOfTheSameProportionsElseSmallestLarger) {
  struct Case {
    const char* what;
    std::vector<DisplayMode> modes;
    // An index into the list, or -1 when nothing fits. The refresh rate does not decide: of two
    // 640 x 480 entries the first wins, and a rate of 0 is accepted.
    int chosen;
  } cases[] = {
      {"Xvfb's one mode", {{640, 480, 60}}, 0},
      {"exact among many", {{1920, 1080, 60}, {1024, 768, 60}, {640, 480, 60}}, 2},
      {"exact: its first listing", {{800, 600, 75}, {640, 480, 75}, {640, 480, 60}}, 1},
      {"4:3 before a smaller wide mode", {{1280, 720, 60}, {1024, 768, 60}, {800, 600, 60}}, 2},
      {"smallest 4:3", {{1600, 1200, 60}, {1024, 768, 60}, {1280, 960, 60}}, 1},
      {"no 4:3: smallest that fits", {{1920, 1080, 60}, {1280, 720, 60}, {1366, 768, 60}}, 1},
      {"too small ones passed over", {{320, 240, 60}, {640, 400, 60}, {720, 480, 60}}, 2},
      {"too narrow but tall passed over", {{600, 800, 60}, {1280, 800, 60}}, 1},
      {"dummy driver", {{1024, 768, 0}}, 0},
      {"nothing large enough", {{320, 240, 60}, {640, 400, 60}}, -1},
      {"no modes", {}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseDisplayMode(c.modes, 640, 480), c.chosen) << c.what;
}

}  // namespace
}  // namespace vx
