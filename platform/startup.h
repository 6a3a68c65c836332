// What the program settles before its window: the options that only ask for information
// (--help, --version) and the folders its sounds are looked for in.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "port/bindings.h"
#include "port/options.h"

namespace vx {

// Prints the help or the version, when asked for, and returns the exit status: 0, or 1 when the
// text could not be written. Nothing when the game is to start. Opens no window and no sound:
// the help only lists the audio outputs, and the keys the settings file binds. startedAs is
// argv[0].
std::optional<int> PrintAskedInformation(const ProgramOptions& options, const char* startedAs,
                                         const KeyNames& names);

// The folders the game looks in for its sounds: the current one, the installed data folder
// relative to the executable, the executable's own folder.
std::vector<std::filesystem::path> ProgramSoundFolders(const char* startedAs);

// The port's texts in the system's language: the catalogues' folder found from the executable
// (share/locale on Linux, locale/ beside it on Windows, /locale in the page's files), the
// system's languages asked for, and the best shipped one loaded. A "language =" setting given
// later goes to SetLanguage (port/i18n.h).
void StartTranslations(const char* startedAs);

}  // namespace vx
