// Linux and a browser: the replays under the XDG data folder (in a browser, the page's memory).
#include "port/replays_folder.h"

#include <cstdlib>

namespace vx {

std::filesystem::path ReplaysFolder() {
  // A relative XDG_DATA_HOME is to be ignored, as the XDG rules say.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
    return std::filesystem::path(data) / "vondrelix" / "replays";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "share" / "vondrelix" / "replays";
  return {};
}

}  // namespace vx
