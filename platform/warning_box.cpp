// The modal warning box of the sound failures, or standard error where no box can be shown.
#include "platform/warning_box.h"

#include <SDL.h>

#include <iostream>

namespace vx {

void ShowWarningBox(const std::string& message) {
  // One button that Enter and Escape both press, so every way out of the box is the same.
  const SDL_MessageBoxButtonData ok_button = {
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  const SDL_MessageBoxData box = {
      SDL_MESSAGEBOX_WARNING, nullptr, "Warning", message.c_str(), 1, &ok_button, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    // No display (no X server, or SDL's dummy video driver): the player still gets the text.
    std::cerr << "Warning: " << message << std::endl;
  }
}

}  // namespace vx
