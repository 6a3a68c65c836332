// A browser: no folders to name the program by, no fonts of its own to offer, and the page is the
// screen.
#include "platform/system.h"

#include <emscripten.h>

#include <string_view>

namespace vx {

std::string ProgramFileName(const char* argv0) {
  const std::string_view path = argv0 != nullptr ? argv0 : "";
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string SystemFontFace() {
  return {};
}

void UseBinaryStandardOutput() {}

bool PageIsScreen() {
  return true;
}

bool SystemGivesWindowIcon() {
  return false;
}

void SetSystemVideoHints() {}

void QuietSystemSoundLibrary() {}

void SystemVideoStarted() {}

// Asked for from the frame after the key: the browser still counts it as the key's own request.
void FollowDisplaySwitch(bool fullScreen) {
  EM_ASM(
      {
        if (Module.followFullScreen) Module.followFullScreen(!!$0);
      },
      fullScreen);
}

}  // namespace vx
