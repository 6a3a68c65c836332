// The modal warning box of the sound failures: in a browser SDL's simple box is the page's alert,
// which blocks like a modal box; the page also keeps the text, to say after the game has ended
// what failed.
#include "platform/warning_box.h"

#include <SDL.h>
#include <emscripten.h>

namespace vx {

void ShowWarningBox(const std::string& message) {
  EM_ASM(
      {
        if (Module.onGameWarning) Module.onGameWarning(UTF8ToString($0));
      },
      message.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Warning", message.c_str(), nullptr);
}

}  // namespace vx
