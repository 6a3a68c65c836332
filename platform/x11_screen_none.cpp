// Windows and the browser: no X server to ask; SDL's own view of the window and the screen holds.
#include "platform/x11_screen.h"

namespace vx {

bool RealWindowRect(SDL_Window*, ScreenRect&) {
  return false;
}
bool RealScreenSize(SDL_Window*, int&, int&) {
  return false;
}
bool FullScreenWindowManager(SDL_Window*) {
  return false;
}
void WatchScreenChanges(SDL_Window*) {}
bool IsScreenChange(const SDL_Event&) {
  return false;
}

}  // namespace vx
