// What differs between the systems the game runs on, each answered in one place:
// system_linux.cpp, system_windows.cpp and web/system.cpp.
#pragma once

#include <string>
#include <vector>

struct SDL_Rect;

namespace vx {

// The running program's file name, without its folder; argv0 is the first argument as given.
std::string ProgramFileName(const char* argv0);

// The file of the system's own face for "MS Sans Serif" (fontconfig's match on Linux), or ""
// when it has none (always in a browser): the text then uses the built-in face.
std::string SystemFontFace();

// Standard output written byte for byte, with no line-end translation (Windows would write CR LF),
// so that a program's output is the same on every system.
void UseBinaryStandardOutput();

// True in a browser: the page is the screen, the window surface a 2D canvas that the page scales
// and takes full screen itself.
bool PageIsScreen();

// The parts of the window surface that its next update sends (null and -1: all of it). A browser's
// page then puts only these on its canvas and copies only these to the screen: SDL's update puts
// the whole picture each frame, and the browser then draws all of it again. Nothing elsewhere.
void SystemSendsRects(const SDL_Rect* rects, int count);

// True where the program's icon resource already gives the window its icon at every size the
// system asks for (Windows: title bar, task bar, Alt+Tab); the one embedded picture would replace
// it, scaled.
bool SystemGivesWindowIcon();

// SDL's video hints that one system alone takes, set before the video starts.
void SetSystemVideoHints();

// Before the sound starts: the system's sound library keeps its own complaints (ALSA's "ALSA lib"
// lines for a missing device) off standard error, where the game's boxes say what failed.
// VONDRELIX_DEBUG keeps them.
void QuietSystemSoundLibrary();

// The video has started: what SetSystemVideoHints set for its start alone is taken back.
void SystemVideoStarted();

// The game's display switched (Alt+Enter, or the key or button bound to it): in a browser the
// page's own full screen follows; elsewhere the window already is the system's full screen.
void FollowDisplaySwitch(bool fullScreen);

// The menu's depth (0 closed, 1 its first page, 2 a page below), the mute and the port's
// language, when any changes: in a browser the page follows them (history entries for its Back,
// its mute button, its own words); elsewhere nothing does.
void FollowComforts(int menuDepth, bool muted, const std::string& language);

// The languages the player's system asks for, best first ("cs_CZ", "de"): gettext's variables on
// Linux, the user's interface language on Windows, navigator.languages in a browser.
std::vector<std::string> SystemLanguages();

}  // namespace vx
