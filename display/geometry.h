// The screen's geometry, below the game: the play field every frame is drawn for, and the
// window's back surface. Display, platform, the tools and the soak take it from here.
#pragma once

#include <cstdint>

namespace vx {

// The play field and the full-screen mode the game asks for, in pixels.
inline constexpr std::int32_t kFieldWidth = 640;
inline constexpr std::int32_t kFieldHeight = 480;

// A window's back surface is one row taller than the field; that last row is never shown.
inline constexpr std::int32_t kWindowSurfaceWidth = kFieldWidth;
inline constexpr std::int32_t kWindowSurfaceHeight = 481;

}  // namespace vx
