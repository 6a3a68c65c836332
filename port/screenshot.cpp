// The screenshot's name and file.
#include "port/screenshot.h"

#include <cstdio>

#include "port/png_file.h"

namespace vx {

std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, const std::tm& when) {
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "vondrelix-%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::filesystem::path path = folder / (std::string(stamp) + ".png");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(path, ec); ++n)
    path = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
  return path;
}

std::filesystem::path SaveScreenshot(const TSurface& frame, const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return {};
  const std::filesystem::path path = ScreenshotPath(folder, *local);
  constexpr int kFrameWidth = 640, kFrameHeight = 480;
  return WritePng(frame, path, kFrameWidth, kFrameHeight) ? path : std::filesystem::path();
}

}  // namespace vx
