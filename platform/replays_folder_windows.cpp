// Windows: the replays under the roaming application-data folder, beside the settings.
#include <shlobj.h>
#include <windows.h>

#include "port/replays_folder.h"

namespace vx {

std::filesystem::path ReplaysFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK)
    path = std::filesystem::path(folder) / L"Vondrelix" / L"replays";
  CoTaskMemFree(folder);
  return path;
}

}  // namespace vx
