// A file made new, never written over another: screenshots and replays from several games at
// once each keep their own.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>

namespace vx {

// "vondrelix-YYYYMMDD-HHMMSS" for that local time: a screenshot's or a replay's name.
std::string TimeStamp(const std::tm& when);
// The local time now, from any thread; false where the system has none to give.
bool LocalTimeNow(std::tm& when);

// Writes bytes as folder/STEM.EXT, or STEM-2.EXT, STEM-3.EXT, ... when a name is taken in any
// form (a file, a folder, a link, even one to nothing). Each name is claimed by an exclusive
// create, so that another process taking the same name at the same moment makes this one go on
// to the next. A file that could not be written whole (a full disk) is removed. Returns the file
// written, or empty.
std::filesystem::path WriteNewFile(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension,
                                   std::span<const std::uint8_t> bytes);

}  // namespace vx
