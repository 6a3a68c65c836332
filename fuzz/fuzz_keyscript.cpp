// Fuzz target: the headless runner's key scripts ("FRAME KEY" a line).
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const std::vector<vx::KeyEvent> events = vx::ParseKeyScript(in);
    // Every event has a frame of at least 1, and they come in frame order.
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].Frame < 1) std::abort();
      if (i > 0 && events[i].Frame < events[i - 1].Frame) std::abort();
    }
  } catch (const std::runtime_error&) {
    // A bad script is refused with a message: that is the expected outcome.
  }
  return 0;
}
