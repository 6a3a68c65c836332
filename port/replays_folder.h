// Where replay files go, apart from the replay itself: the Windows definition sees only this,
// not the game's key codes, which windows.h defines as macros.
#pragma once

#include <filesystem>

namespace vx {

// Linux (and a browser's memory): $XDG_DATA_HOME/vondrelix/replays, else
// ~/.local/share/vondrelix/replays; Windows: %APPDATA%\Vondrelix\replays. Empty when there is no
// home.
std::filesystem::path ReplaysFolder();

}  // namespace vx
