// A replay from a file of either kind.
#include "port/replay_load.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "port/options.h"
#include "port/png_file.h"

namespace vx {

bool LoadReplayFile(const std::string& path, Replay& replay, std::string& why) {
  const std::string shown = PrintableText(path);
  std::error_code ec;
  // With the error_code form, a path that cannot be looked at counts as no folder and goes on to
  // the reading below. Without this check, Linux may open a folder as a stream and fail only at
  // the first read.
  if (std::filesystem::is_directory(path, ec)) {
    why = shown + " is a folder, not a replay";
    return false;
  }
  try {
    if (IsPngFile(path)) {
      std::istringstream text(ReadPngReplayText(path));
      // Assigned only once ReadReplay returns, so a throw leaves the caller's replay untouched.
      replay = ReadReplay(text);
    } else {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        why = "cannot read " + shown;
        return false;
      }
      replay = ReadReplay(in);
    }
  } catch (const std::exception& e) {
    why = shown + ": " + e.what();
    return false;
  }
  return true;
}

}  // namespace vx
