// Writes a frame surface as a PNG file (8-bit RGB), for the headless runner and the tests.
#pragma once

#include <string>

#include "display/surface.h"

namespace vx {

// Returns false when the file cannot be written.
bool WritePng(const TSurface& surface, const std::string& path);

}  // namespace vx
