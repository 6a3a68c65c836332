// The engine's error codes as English text, for the failure boxes.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// The English text of an engine error code; "Unknown error" for codes outside 0 to 19.
std::string SoundErrorText(std::int32_t code);

}  // namespace vx
