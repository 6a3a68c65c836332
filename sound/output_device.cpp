// The driver number's output device.
#include "sound/output_device.h"

namespace vx {

// Turns a 1-based driver number into a copied device name.
std::optional<std::string> ChooseOutputDevice(std::int32_t driver,
                                              std::span<const std::string> devices) {
  // Stops 0 here, as the subtraction below would wrap.
  if (driver < 1 || static_cast<std::size_t>(driver) > devices.size()) return std::nullopt;
  return devices[static_cast<std::size_t>(driver) - 1];
}

}  // namespace vx
