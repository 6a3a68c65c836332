// What differs between the systems the game runs on, each answered in one place:
// system_linux.cpp and system_windows.cpp.
#pragma once

#include <string>

namespace vx {

// The running program's file name, without its folder; argv0 is the first argument as given.
std::string ProgramFileName(const char* argv0);

// Windows: the file of the system's own face for "MS Sans Serif", or "" when it has none
// (elsewhere fontconfig finds the face, in font.cpp).
std::string SystemFontFace();

// Standard output written byte for byte, with no line-end translation (Windows would write CR LF),
// so that a program's output is the same on every system.
void UseBinaryStandardOutput();

}  // namespace vx
