// Screenshots: the exact game frame as a PNG in the player's pictures folder, named by the time
// and never written over another.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "display/surface.h"

namespace vx {

// Linux: XDG_PICTURES_DIR from user-dirs.dirs (as xdg-user-dir reads it), else ~/Pictures;
// Windows: the Pictures known folder; a browser: a folder in the page's memory. Empty when there
// is no home.
std::filesystem::path PicturesFolder();

// Hands a saved screenshot to the player where the folder is not theirs to open: a browser
// offers it as a download and lets go of its copy. Elsewhere the file stays where it is.
void OfferScreenshot(const std::filesystem::path& saved);

// "vondrelix-YYYYMMDD-HHMMSS.png" for that local time, or with "-2", "-3", ... before ".png"
// when the folder already has it.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, const std::tm& when);

// Writes the frame's top-left 640 x 480 into the folder (made when missing); returns the file
// written, or empty on failure.
std::filesystem::path SaveScreenshot(const TSurface& frame, const std::filesystem::path& folder);

}  // namespace vx
