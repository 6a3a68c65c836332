// The modal warning box of the sound failures, or standard error where no box can be shown.
#include "platform/warning_box.h"

#include <SDL.h>

#include "game/sound_steps.h"
#include "platform/process.h"

namespace vx {

void ShowWarningBox(const std::string& message) {
  // One button that Enter and Escape both press, so every way out of the box is the same.
  const SDL_MessageBoxButtonData ok_button = {
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  const SDL_MessageBoxData box = {
      SDL_MESSAGEBOX_WARNING, nullptr, "Warning", message.c_str(), 1, &ok_button, nullptr};
  int pressed = 0;
  bool shown = false;
  // SDL's X11 box runs in a child process that the game waits for: a close signal ends that
  // child, and once one came no further box is opened.
  RunBoxEndedByCloseSignals([&] { shown = SDL_ShowMessageBox(&box, &pressed) == 0; });
  if (!shown) {
    // No display (no X server, or SDL's dummy video driver), or the game is closing: the player
    // still gets the text.
    WarnOnStandardError(message);
  }
}

}  // namespace vx
