// Screenshots: the exact game frame as a PNG in the player's pictures folder, named by the time
// and never written over another.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "display/surface.h"
#include "port/places.h"

namespace vx {

// "vondrelix-YYYYMMDD-HHMMSS.png" for that local time, or with "-2", "-3", ... before ".png"
// when the folder already has it.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, const std::tm& when);

// Writes the frame's top-left 640 x 480 into the folder (made when missing); returns the file
// written, or empty on failure.
std::filesystem::path SaveScreenshot(const TSurface& frame, const std::filesystem::path& folder);

}  // namespace vx
