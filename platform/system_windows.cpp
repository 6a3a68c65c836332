// Windows: the program's name as the system has it on disk, the face from the fonts folder.
#include <SDL_hints.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string_view>

#include "platform/system.h"

namespace vx {
namespace {

std::string Utf8(const wchar_t* text, int length) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

std::string FileNameOf(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

}  // namespace

// The module's own file rather than argv[0], which holds whatever the user typed.
std::string ProgramFileName(const char* argv0) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n > 0 && n < MAX_PATH) return FileNameOf(Utf8(path, static_cast<int>(n)));
  return FileNameOf(argv0 != nullptr ? argv0 : "");
}

// "MS Sans Serif" is a bitmap face that FreeType cannot scale; its TrueType successor
// "Microsoft Sans Serif" stands in, as Windows itself substitutes it.
std::string SystemFontFace() {
  wchar_t folder[MAX_PATH];
  const UINT n = GetWindowsDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  std::wstring path(folder, n);
  path += L"\\Fonts\\micross.ttf";
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  return Utf8(path.data(), static_cast<int>(path.size()));
}

void UseBinaryStandardOutput() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

bool PageIsScreen() {
  return false;
}

void FollowDisplaySwitch(bool) {}

void SystemSendsRects(const SDL_Rect*, int) {}

bool SystemGivesWindowIcon() {
  return true;
}

void FollowComforts(int, bool, const std::string&) {}

// The window measured in the desktop's points, as other programs on a scaled desktop are
// (640 x 480 at 100 %, 960 x 720 at 150 %), with the picture scaled into its real pixels; the
// manifest already makes the process per-monitor DPI aware, so nothing is blurred.
void SetSystemVideoHints() {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
}

void QuietSystemSoundLibrary() {}

void SystemVideoStarted() {}

std::vector<std::string> SystemLanguages() {
  // A language such as "cs-CZ"; LCIDToLocaleName takes the LANGID as an LCID of the default sort.
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const int length = LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                                      LOCALE_NAME_MAX_LENGTH, 0);
  if (length <= 1) return {};
  return {Utf8(name, length - 1)};
}

}  // namespace vx
