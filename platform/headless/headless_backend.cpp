// A display in memory alone: the modes it offers and the frames it is given.
#include "platform/headless/headless_backend.h"

namespace vx {

bool HeadlessBackend::Open(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight,
                           std::string& error) {
  if (request.FullScreen) {
    if (MaxModeWidth < request.Width || MaxModeHeight < request.Height) {
      error = DisplayModeError(request.Width, request.Height, request.BitCount);
      return false;
    }
    surfaceWidth = request.Width;
    surfaceHeight = request.Height;
  } else {
    surfaceWidth = request.SurfaceWidth;
    surfaceHeight = request.SurfaceHeight;
  }
  open_ = true;
  lost_ = false;
  return true;
}

}  // namespace vx
