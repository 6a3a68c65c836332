// Frames as PNG files (8-bit RGB), through stb_image_write: the screenshot key and the headless
// runner's --png write the same way.
#pragma once

#include <filesystem>

#include "display/surface.h"

namespace vx {

// Writes the surface's top-left width x height pixels (the whole surface when either is 0).
// False when the file cannot be written.
bool WritePng(const TSurface& surface, const std::filesystem::path& path, int width = 0,
              int height = 0);

}  // namespace vx
