// Replay files: the run so far saved as vondrelix-YYYYMMDD-HHMMSS.vxreplay, never written over
// another.
#pragma once

#include <ctime>
#include <filesystem>

#include "port/places.h"
#include "port/replay.h"

namespace vx {

// Writes the replay as a new file named for when into the folder (made when missing), as
// screenshots are: "vondrelix-YYYYMMDD-HHMMSS.vxreplay", else with "-2", "-3", ... Returns the
// file written, for "Replay saved: NAME", or empty when none could be (then none is left).
std::filesystem::path SaveReplayFile(const Replay& replay, const std::filesystem::path& folder,
                                     const std::tm& when);

// The recorder's run so far into ReplaysFolder(), named by the time now: the file written, or
// empty when none could be (no home, a full disk, a run past what a file may hold).
std::filesystem::path SaveRunSoFar(const Recorder& recorder);

}  // namespace vx
