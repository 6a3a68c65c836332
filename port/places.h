// Where each system keeps the player's files, and how it replaces one: one file per system
// (port/places_linux.cpp; platform/places_windows.cpp and platform/web/places.cpp, which need
// their system's headers). It includes nothing of the game, whose key codes windows.h would
// clash with.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

// The folder the settings live in. Linux: $XDG_CONFIG_HOME/vondrelix, else
// ~/.config/vondrelix; Windows: the roaming application data folder (else %APPDATA%)\Vondrelix.
// Empty when there is no home to put it in.
std::filesystem::path SettingsFolder();
// What SettingsFolder() lacks when it is empty, in a line for the player ("no home folder:
// settings are not kept (neither HOME nor XDG_CONFIG_HOME is set)").
std::string NoSettingsFolder();
// Puts `from` in place of `to` in one step (a reader sees the old file or the new, never a mix).
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Moves `from` to `to` unless something is already there: false then, and nothing moves.
bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to);
// A file name no other writer (another thread or process) uses at the same time: the process's
// id first, then a count and the clock.
std::string UniqueTempSuffix();
unsigned long ProcessId();
// True when the writer of a temporary file named with this suffix is known to be gone (its
// process has ended); false while it may still be writing, or when that cannot be told.
bool TempWriterGone(std::string_view suffix);

// Linux: XDG_PICTURES_DIR from user-dirs.dirs (as xdg-user-dir reads it), else ~/Pictures;
// Windows: the Pictures known folder; a browser: a folder in the page's memory. Empty when there
// is no home.
std::filesystem::path PicturesFolder();
// Linux (and a browser's memory): $XDG_DATA_HOME/vondrelix/replays, else
// ~/.local/share/vondrelix/replays; Windows: %APPDATA%\Vondrelix\replays. Empty when there is no
// home.
std::filesystem::path ReplaysFolder();

// Hands a saved screenshot to the player where the folder is not theirs to open: a browser
// offers it as a download and lets go of its copy. Elsewhere the file stays where it is.
void OfferScreenshot(const std::filesystem::path& saved);
// The same for a saved replay.
void OfferReplay(const std::filesystem::path& saved);

}  // namespace vx
