// Replay files: the run so far saved as vondrelix-YYYYMMDD-HHMMSS.vxreplay, never written over
// another.
#pragma once

#include <ctime>
#include <filesystem>

#include "port/replay.h"

namespace vx {

// Linux (and a browser's memory): $XDG_DATA_HOME/vondrelix/replays, else
// ~/.local/share/vondrelix/replays; Windows: %APPDATA%\Vondrelix\replays. Empty when there is no
// home.
std::filesystem::path ReplaysFolder();

// Writes the replay as a new file named for when into the folder (made when missing), as
// screenshots are: "vondrelix-YYYYMMDD-HHMMSS.vxreplay", else with "-2", "-3", ... Returns the
// file written, for "Replay saved: NAME", or empty when none could be (then none is left).
std::filesystem::path SaveReplayFile(const Replay& replay, const std::filesystem::path& folder,
                                     const std::tm& when);

}  // namespace vx
