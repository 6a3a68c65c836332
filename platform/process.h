// The program's surroundings on a POSIX system, set straight at start: the standard streams, the
// signals that close the game, the child process a warning box runs in, and the display.
#pragma once

#include <csignal>
#include <functional>
#include <string>

namespace vx {

// Opens each of descriptors 0 to 2 that is closed on /dev/null, so that no file or connection
// the program opens later takes its number and receives what is meant for standard error.
void OpenClosedStandardStreams();

// SIGTERM, SIGINT and SIGHUP close the game as the window's close does; one that the program was
// started with ignored (nohup, a background job) stays ignored. SIGPIPE is ignored: a write to a
// closed pipe fails with EPIPE instead of ending the program.
void InstallCloseSignals();
// The close signal received, or 0.
int PendingCloseSignal();
// Forgets a received close signal (for tests that install the handlers in their own process).
void ClearCloseSignal();

// Runs show, which opens a box in a child process and waits for it (SDL's X11 box does). A close
// signal received meanwhile ends that child, so that show returns as if the box were closed and
// the game can end. Returns false when show did not run because a close signal was already in.
bool RunBoxEndedByCloseSignals(const std::function<void()>& show);

// The message for a start with no display to show the game on, or empty when there is one: SDL
// fell back to a driver that shows nothing (chosen_driver "offscreen" or "dummy") although no
// driver was asked for by name (requested_driver empty, from SDL_VIDEODRIVER). display and
// wayland_display are the values of DISPLAY and WAYLAND_DISPLAY, null when unset.
std::string NoDisplayMessage(const char* requested_driver, const char* chosen_driver,
                             const char* display, const char* wayland_display);

}  // namespace vx
