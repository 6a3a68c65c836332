// The messages the platform shows over the picture, marked here so that their msgids are in the
// catalogues wherever the code that shows them is.
#pragma once

#include <span>

namespace vx {

// Every msgid shown over the picture (the %d and %s ones too), as written for Tr and TrFormat.
std::span<const char* const> OverlayMessages();

}  // namespace vx
