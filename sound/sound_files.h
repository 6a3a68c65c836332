// Where the game finds its two sound files: the current folder first (the game's old way of
// use), then the installed data folder, found from the executable's own folder so that a moved
// install still works, then beside the executable (an unpacked build).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The executable's folder: systemFolder, the one the system names, unless that is empty (it
// cannot tell without /proc, or for a path longer than PATH_MAX); then the folder of the path the
// program was started by (its first argument), when that holds a '/' (a bare name was looked up
// on PATH and tells nothing). A relative folder stays relative: the game never changes its
// current folder, and a relative path works where the whole one would be too long to open.
std::filesystem::path ExecutableFolder(const std::filesystem::path& systemFolder,
                                       std::string_view startedAs);

// The folders looked in, in order: the current folder (the empty path), exeFolder/dataFromExe
// and exeFolder itself. Without an executable folder, the current folder alone.
std::vector<std::filesystem::path> SoundFolders(const std::filesystem::path& exeFolder,
                                                const std::filesystem::path& dataFromExe);

// The folders the game looks in: set once by the program's entry; the current folder alone
// until then (the headless runner and the tests).
void SetSoundFolders(std::vector<std::filesystem::path> folders);
const std::vector<std::filesystem::path>& CurrentSoundFolders();

// What to open for a sound file: its path in the first folder that has an entry of that name,
// or the bare name when none has, so the engine reports the missing file as it always did.
std::string FindSoundFile(std::string_view name);

// A path as UTF-8, the way SDL takes and gives file names on every system (a path's string() is
// the local code page on Windows, which mangles a folder such as "Vondřelix"), and back.
std::string Utf8Path(const std::filesystem::path& path);
std::filesystem::path PathFromUtf8(std::string_view text);

}  // namespace vx
