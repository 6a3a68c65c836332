// Fuzz target: replays (the .vxreplay files and the text a screenshot carries).
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "port/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const vx::Replay replay = vx::ReadReplay(in);
    // Presses in frame order, within the frames; and what is read writes and reads back the same.
    for (std::size_t i = 0; i < replay.Events.size(); ++i) {
      const long long frame = replay.Events[i].Frame;
      if (frame < 1 || frame > replay.Frames) std::abort();
      if (i > 0 && frame < replay.Events[i - 1].Frame) std::abort();
    }
    const std::string text = vx::WriteReplay(replay);
    std::istringstream again(text);
    if (vx::WriteReplay(vx::ReadReplay(again)) != text) std::abort();
  } catch (const std::runtime_error&) {
    // A bad replay is refused with a message: that is the expected outcome.
  }
  return 0;
}
