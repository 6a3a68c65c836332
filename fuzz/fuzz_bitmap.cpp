// Fuzz target: the decoder of the pictures' 8-bit BMP files.
#include <cstdint>
#include <cstdlib>

#include "display/sprites.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const vx::TBitmap bitmap = vx::DecodeBitmap(data, size);
    if (bitmap.Width <= 0 || bitmap.Height <= 0) std::abort();
    if (bitmap.Indices.size() != static_cast<std::size_t>(bitmap.Width) * bitmap.Height) {
      std::abort();
    }
  } catch (const vx::EImageListError&) {
    // Refused with an error: what a bad picture must get.
  }
  return 0;
}
