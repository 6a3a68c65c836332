// Which audio output the sound engine opens for the driver number the game passes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vx {

// 0 is the system's default output, which SDL opens when given no device name; N >= 1 is the
// N-th device of SDL's list of playback devices; a number past the list is the default again.
// Empty means the default.
std::optional<std::string> ChooseOutputDevice(std::int32_t driver,
                                              std::span<const std::string> devices);

}  // namespace vx
