// Windows: the Pictures known folder.
#include <shlobj.h>
#include <windows.h>

#include "port/screenshot.h"

namespace vx {

// Returns an empty path when the system names no folder. The buffer is freed on failure too, and
// CoTaskMemFree accepts null.
std::filesystem::path PicturesFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &folder) == S_OK) path = folder;
  CoTaskMemFree(folder);
  return path;
}

void OfferScreenshot(const std::filesystem::path&) {}
void OfferReplay(const std::filesystem::path&) {}

}  // namespace vx
