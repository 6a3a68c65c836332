// The X server's answers, through the connection SDL opened (Linux; x11_screen_none.cpp
// elsewhere).
#include "platform/x11_screen.h"

#include <SDL_syswm.h>

namespace vx {

namespace {

// Gives the other functions SDL's own connection and window id, both borrowed: they must not be
// closed or destroyed here. False under another video driver, so each caller then reports that it
// has no answer.
bool X11Window(SDL_Window* window, Display*& display, Window& x11) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the struct the caller was built with, so it
  // must be set before the query.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  display = info.info.x11.display;
  x11 = info.info.x11.window;
  return display != nullptr && x11 != 0;
}

}  // namespace

// rect is written only once every query has succeeded; on false it keeps what the caller had in
// it.
bool RealWindowRect(SDL_Window* window, ScreenRect& rect) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!X11Window(window, display, x11)) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, x11, &attributes) == 0) return false;
  Window child = 0;
  int x = 0, y = 0;
  // The position on the root, whatever frame a window manager put around the window.
  if (XTranslateCoordinates(display, x11, attributes.root, 0, 0, &x, &y, &child) == 0) return false;
  rect = ScreenRect{x, y, attributes.width, attributes.height};
  return true;
}

bool RealScreenSize(SDL_Window* window, int& width, int& height) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!X11Window(window, display, x11)) return false;
  XWindowAttributes attributes;
  // Two steps share one struct: the window's attributes name its root, then the root's own
  // attributes overwrite them, leaving the screen's size.
  if (XGetWindowAttributes(display, x11, &attributes) == 0 ||
      XGetWindowAttributes(display, attributes.root, &attributes) == 0)
    return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

bool FullScreenWindowManager(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!X11Window(window, display, x11)) return false;
  // True means look up only: None comes back if no client has ever created this atom, so there is
  // no such window manager to find.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // At most one 32-bit item is asked for. A missing property still returns Success, but with type
  // None and count 0, so the type and count must be checked too.
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &left, &data) == Success &&
      type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

void WatchScreenChanges(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!X11Window(window, display, x11)) return;
  // The root window's size follows the screen's; its ConfigureNotify says when that changed.
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, root, &attributes) == 0) return;
  // XSelectInput replaces this client's whole mask on the window, so the events already selected
  // on the root are kept by adding to them.
  XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
  // SDL leaves these raw system events off by default; without this none would reach
  // IsScreenChange.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool IsScreenChange(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  // The game's own window sends ConfigureNotify as well when it moves or is resized, so the event
  // must name the root.
  return x.type == ConfigureNotify && x.xconfigure.window == DefaultRootWindow(x.xany.display);
}

}  // namespace vx
