// The modal warning box of the sound failures: in a browser SDL's simple box is the page's alert,
// which blocks like a modal box.
#include "platform/warning_box.h"

#include <SDL.h>

namespace vx {

void ShowWarningBox(const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Warning", message.c_str(), nullptr);
}

}  // namespace vx
