// What the program settles before its window: the options that only ask for information
// (--help, --version) and the folders its sounds are looked for in.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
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

// The port's texts in the chosen language (SetLanguage's choice, port/i18n.h: the settings
// file's "language =" for the game, the system's for the runner, which reads no settings): the
// catalogues' folder found from the executable (share/locale on Linux, locale/ beside it on
// Windows, /locale in the page's files), the system's languages asked for, and the best shipped
// one loaded.
void StartTranslations(const char* startedAs, std::string_view choice = "system");

}  // namespace vx
