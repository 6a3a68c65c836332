// The engine's error codes as English text, for the failure boxes.
#include "sound/error_text.h"

#include <array>
#include <string_view>

namespace vx {
namespace {

// Turns an engine error code into text by using the code as a position in one constant table, so
// the order of the entries is the mapping: code 9 gives "File not found". A text inserted midway
// would shift the meaning of every later code. The array's size is fixed at 20, so dropping an
// entry still compiles and leaves an empty text at the end.
constexpr std::array<std::string_view, 20> kErrorTexts = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Tried to use an advanced EAX2 command on a non EAX2 enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording is not supported on this machine",
    "Required Mediaplayer codec is not installed",
};

}  // namespace

std::string SoundErrorText(std::int32_t code) {
  // Compared unsigned, so negative codes fall past the end too.
  const auto index = static_cast<std::uint32_t>(code);
  // As unsigned, -1 becomes 4294967295, so this one test guards both ends of the table.
  if (index >= kErrorTexts.size()) return "Unknown error";
  return std::string(kErrorTexts[index]);
}

}  // namespace vx
