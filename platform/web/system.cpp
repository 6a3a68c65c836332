// A browser: no folders to name the program by, no fonts of its own to offer, and the page is the
// screen.
#include "platform/system.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <string_view>

namespace vx {
namespace {

// navigator.languages joined by commas ("cs-CZ,cs,en") into the buffer; none under node, which
// the runner uses.
EM_JS(void, BrowserLanguagesJs, (char* buffer, int size), {
  var list = (typeof navigator == 'object' && navigator.languages) || [];
  stringToUTF8(Array.prototype.join.call(list, ','), buffer, size);
});

std::string BrowserLanguages() {
  char buffer[512] = {};
  BrowserLanguagesJs(buffer, sizeof buffer);
  return buffer;
}

// The rectangles as x, y, w, h in a list the page keeps (Module.sentRects), made once; more than
// it holds are sent as the whole picture.
EM_JS(void, SendsRectsJs, (const int* rects, int count), {
  var sent = Module.sentRects || (Module.sentRects = new Int32Array(4 * 256));
  if (count > 256) count = -1;
  for (var i = 0; i < 4 * count; ++i) sent[i] = HEAP32[(rects >> 2) + i];
  Module.sentCount = count;
});

}  // namespace

void SystemSendsRects(const SDL_Rect* rects, int count) {
  static_assert(sizeof(SDL_Rect) == 4 * sizeof(int));
  SendsRectsJs(rects != nullptr ? &rects->x : nullptr, rects != nullptr ? count : -1);
}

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

void FollowComforts(int menuDepth, bool muted, const std::string& language) {
  EM_ASM(
      {
        if (Module.followComforts) Module.followComforts($0, !!$1, UTF8ToString($2));
      },
      menuDepth, muted, language.c_str());
}

std::vector<std::string> SystemLanguages() {
  std::vector<std::string> languages;
  std::string list = BrowserLanguages();
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (end > start) languages.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return languages;
}

}  // namespace vx
