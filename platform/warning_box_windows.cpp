// The modal warning box on Windows: the system's own message box, centred on the screen.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/warning_box.h"

namespace vx {

void ShowWarningBox(const std::string& message) {
  // A program started from a console (or under Wine) leaves the text there as well; a window
  // program started from Explorer has no standard error and this writes nowhere.
  std::fprintf(stderr, "Warning: %s\n", message.c_str());
  std::fflush(stderr);
  const int length = MultiByteToWideChar(CP_UTF8, 0, message.c_str(), -1, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, message.c_str(), -1, text.data(), length);
  // No owner window: the box stands in the middle of the screen and holds the whole program.
  MessageBoxW(nullptr, text.c_str(), L"Warning",
              MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace vx
