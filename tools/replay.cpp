// vondrelix-replay: runs the real game headless from a seed and a key script, writes chosen
// frames as PNG files and prints the game state at the end (or after every frame).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include "game/state.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "port/options.h"
#include "port/png_file.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr,
               "vondrelix-replay: %s\n"
               "usage: vondrelix-replay --seed S --frames N [--keys FILE] [--depth 16|24]\n"
               "                        [--png K:PATH]... [--trace]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The trace is compared byte for byte between systems.
  vx::UseBinaryStandardOutput();
  long long seed = -1, frames = -1, depth = 16;
  bool trace = false;
  std::string keysPath;
  std::multimap<long long, std::string> pngs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--trace") {
      trace = true;
    } else if (arg == "--seed" && hasValue) {
      if (!vx::ParseWholeNumber(argv[++i], seed) || seed < 0 || seed > 0xFFFFFFFFLL)
        return Usage("bad seed");
    } else if (arg == "--frames" && hasValue) {
      if (!vx::ParseWholeNumber(argv[++i], frames) || frames < 0) return Usage("bad frame count");
    } else if (arg == "--depth" && hasValue) {
      if (!vx::ParseWholeNumber(argv[++i], depth) || (depth != 16 && depth != 24)) {
        return Usage("depth must be 16 or 24");
      }
    } else if (arg == "--keys" && hasValue) {
      keysPath = argv[++i];
    } else if (arg == "--png" && hasValue) {
      const std::string value = argv[++i];
      const std::size_t colon = value.find(':');
      long long frame = 0;
      if (colon == std::string::npos || colon + 1 == value.size() ||
          !vx::ParseWholeNumber(std::string_view(value).substr(0, colon), frame) || frame < 1) {
        return Usage("--png takes K:PATH");
      }
      pngs.emplace(frame, value.substr(colon + 1));
    } else {
      return Usage(("unknown or incomplete argument " + vx::PrintableText(arg, 40)).c_str());
    }
  }
  if (seed < 0 || frames < 0) return Usage("--seed and --frames are required");

  std::vector<vx::KeyEvent> keys;
  if (!keysPath.empty()) {
    const std::string shown = vx::PrintableText(keysPath);
    // A folder opens and reads as empty: it would pass for a script without keys.
    std::error_code ec;
    if (std::filesystem::is_directory(keysPath, ec)) {
      std::fprintf(stderr, "vondrelix-replay: %s is a folder, not a key script\n", shown.c_str());
      return 2;
    }
    std::ifstream in(keysPath);
    if (!in) {
      std::fprintf(stderr, "vondrelix-replay: cannot read %s\n", shown.c_str());
      return 2;
    }
    try {
      keys = vx::ParseKeyScript(in);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vondrelix-replay: %s: %s\n", shown.c_str(), e.what());
      return 2;
    }
  }

  vx::HeadlessGame game(static_cast<std::uint32_t>(seed), static_cast<int>(depth));
  std::size_t nextKey = 0;
  int status = 0;
  for (long long frame = 1; frame <= frames && !game.Closed(); ++frame) {
    while (nextKey < keys.size() && keys[nextKey].Frame <= frame && !game.Closed()) {
      game.Press(keys[nextKey].Key, keys[nextKey].Shift);
      ++nextKey;
    }
    if (!game.Tick() && game.Closed()) break;
    if (trace) std::cout << "frame=" << frame << ' ' << vx::FormatGameState(" ") << '\n';
    const auto [first, last] = pngs.equal_range(frame);
    for (auto it = first; it != last; ++it) {
      if (!vx::WritePng(game.Surface(), it->second)) {
        std::fprintf(stderr, "vondrelix-replay: cannot write %s\n", it->second.c_str());
        status = 1;
      }
    }
  }
  if (!trace) std::cout << vx::FormatGameState("\n") << '\n';
  return status;
}
