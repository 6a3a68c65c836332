// The audio output a driver number opens, over a stubbed list of SDL's playback devices.
#include "sound/output_device.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vx {
namespace {

TEST(OutputDevice, ZeroIsTheDefaultOneOnIsTheListAndPastTheListIsTheDefault) {
  const std::vector<std::string> two{"HDMI", "Speakers"};
  const std::vector<std::string> none;
  struct Case {
    std::int32_t driver;
    const std::vector<std::string>& devices;
    std::optional<std::string> opened;  // none: the system's default
  } cases[] = {
      {0, two, std::nullopt},  // not the first listed: the system's own choice
      {1, two, "HDMI"},           {2, two, "Speakers"},    {3, two, std::nullopt},
      {65535, two, std::nullopt}, {-1, two, std::nullopt}, {0, none, std::nullopt},
      {1, none, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseOutputDevice(c.driver, c.devices), c.opened)
        << c.driver << " of " << c.devices.size();
  }
}

}  // namespace
}  // namespace vx
