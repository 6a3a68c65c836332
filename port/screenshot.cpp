// The screenshot's name and file.
#include "port/screenshot.h"

namespace vx {

std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, const std::tm& when) {
  const std::string stamp = TimeStamp(when);
  std::filesystem::path path = folder / (stamp + ".png");
  // A link to nothing is a name taken too: the screenshot would be written through it.
  std::error_code ec;
  // symlink_status looks at the link itself, not its target. With the plain name and "-2" both
  // taken, n reaches 3 and the "-3" name is returned. A look that fails counts as not existing,
  // which ends the loop.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ec)); ++n)
    path = folder / (stamp + "-" + std::to_string(n) + ".png");
  return path;
}

std::filesystem::path SaveScreenshotPicture(const RgbPicture& picture,
                                            const std::filesystem::path& folder,
                                            const std::tm& when, const std::string& replayText) {
  if (folder.empty()) return {};
  std::vector<std::uint8_t> png;
  // Encoding comes before the folder is made, so a picture that cannot be encoded leaves no new
  // folder behind.
  if (!EncodePng(picture, replayText, png)) return {};
  std::error_code ec;
  // The error is not checked here: a folder that could not be made shows up when WriteNewFile
  // tries to write into it.
  std::filesystem::create_directories(folder, ec);
  return WriteNewFile(folder, TimeStamp(when), ".png", png);
}

std::filesystem::path SaveScreenshot(const TSurface& frame, const std::filesystem::path& folder,
                                     const std::string& replayText) {
  std::tm when{};
  if (folder.empty() || !LocalTimeNow(when)) return {};
  return SaveScreenshotPicture(CopyRgb(frame, kScreenshotWidth, kScreenshotHeight), folder, when,
                               replayText);
}

}  // namespace vx
