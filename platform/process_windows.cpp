// The process's surroundings on Windows: the system gives a window program valid (if unused)
// standard streams, closes it through its window, shows its box in the program itself, and
// always has a display, so there is nothing to set up here.
#include "platform/process.h"

namespace vx {

void OpenClosedStandardStreams() {}

void InstallCloseSignals() {}

int PendingCloseSignal() {
  return 0;
}

void ClearCloseSignal() {}

bool RunBoxEndedByCloseSignals(const std::function<void()>& show) {
  show();
  return true;
}

std::string NoDisplayMessage(const char*, const char*, const char*, const char*) {
  return {};
}

}  // namespace vx
