// Reading a replay back from either place it is kept: a .vxreplay file, or a screenshot's text
// chunk.
#pragma once

#include <string>

#include "port/replay.h"

namespace vx {

// The replay in the file (a PNG, by its signature, else a .vxreplay); false with a one-line
// message in why ("NAME: what is wrong") when it holds none that this build reads.
bool LoadReplayFile(const std::string& path, Replay& replay, std::string& why);

}  // namespace vx
