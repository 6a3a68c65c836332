// Linux: the program's name from its first argument, the face fontconfig matches, and the X11
// input method started without compose sequences.
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/system.h"
#include "port/i18n.h"

namespace vx {

std::string ProgramFileName(const char* argv0) {
  std::string path = argv0 != nullptr ? argv0 : "";
  if (path.empty()) {
    char link[4096];
    // readlink adds no terminating zero, so the byte count it returns sets the string's length; a
    // failure gives -1 and leaves the path empty.
    const ssize_t n = readlink("/proc/self/exe", link, sizeof link - 1);
    if (n > 0) path.assign(link, static_cast<std::size_t>(n));
  }
  const std::size_t slash = path.find_last_of('/');
  // With "/usr/games/vondrelix" the last slash is at 10, so the name is taken from 11; a path
  // without a slash is returned whole.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SystemFontFace() {
  std::string path;
  if (!FcInit()) return path;
  if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("MS Sans Serif"))) {
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_NORMAL);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before the match: they add the configured aliases and fill in
    // what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* file = nullptr;
      // The string belongs to the match, so it is copied into path before the match is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  // Nothing else here uses fontconfig: give back all it holds.
  FcFini();
  return path;
}

void UseBinaryStandardOutput() {}

bool PageIsScreen() {
  return false;
}

void FollowDisplaySwitch(bool) {}

void SystemSendsRects(const SDL_Rect*, int) {}

bool SystemGivesWindowIcon() {
  return false;
}

void FollowComforts(int, bool, const std::string&) {}

namespace {
bool g_compose_file_set = false;
}  // namespace

// The game takes no text, so the input method SDL's X11 video opens needs no compose sequences:
// libX11 would read their 360 KB table a character at a time (about 5 ms of the start). A table
// the user named is read as ever.
void SetSystemVideoHints() {
  if (std::getenv("XCOMPOSEFILE") != nullptr) return;
  g_compose_file_set = setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
}

namespace {
void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

// SDL opens libasound itself, and only where it is installed: the handler is set through the
// same library, found at run time, so the game needs no libasound of its own. The library stays
// loaded for SDL.
void QuietSystemSoundLibrary() {
  if (std::getenv("VONDRELIX_DEBUG") != nullptr) return;
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
    set(&IgnoreSoundLibraryError);
}

// Not passed on to anything the game starts.
void SystemVideoStarted() {
  if (g_compose_file_set) unsetenv("XCOMPOSEFILE");
  g_compose_file_set = false;
}

std::vector<std::string> SystemLanguages() {
  return LanguagesFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                  std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace vx
