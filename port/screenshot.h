// Screenshots: the exact game frame as a PNG in the player's pictures folder, named by the time
// and never written over another, carrying the replay of the run up to that frame when there is
// one.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "display/surface.h"
#include "port/new_file.h"
#include "port/places.h"
#include "port/png_file.h"

namespace vx {

// "vondrelix-YYYYMMDD-HHMMSS.png" for that local time, or with "-2", "-3", ... before ".png"
// when the folder already has that name in any form. Only a look: SaveScreenshot claims its name
// as it writes, which is what keeps another game's screenshot of the same second from being
// written over.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, const std::tm& when);

// The frame's size in a screenshot.
inline constexpr int kScreenshotWidth = 640, kScreenshotHeight = 480;

// Writes the picture as a new file named for when (see ScreenshotPath) into the folder (made when
// missing), with replayText (unless empty) in its text chunk. Returns the file written, or empty
// on failure, when no file is left behind.
std::filesystem::path SaveScreenshotPicture(const RgbPicture& picture,
                                            const std::filesystem::path& folder,
                                            const std::tm& when, const std::string& replayText);

// Writes the frame's top-left 640 x 480 into the folder, named by the time now; returns the file
// written, or empty on failure.
std::filesystem::path SaveScreenshot(const TSurface& frame, const std::filesystem::path& folder,
                                     const std::string& replayText = {});

}  // namespace vx
