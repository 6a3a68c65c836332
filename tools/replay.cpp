// vondrelix-replay: runs the real game headless from a seed and a key script, writes chosen
// frames as PNG files and prints the game state at the end (or after every frame).
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include "display/cmdline.h"
#include "game/state.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "platform/startup.h"
#include "platform/system.h"
#include "port/i18n.h"

namespace {

using vx::Tr;

void Fail(const std::string& why) {
  std::fputs(("vondrelix-replay: " + why + "\n").c_str(), stderr);
}

int Usage(std::string_view why) {
  Fail(std::string(why));
  std::fputs(Tr("usage: vondrelix-replay --seed S --frames N [--keys FILE] [--depth 16|24]\n"
                "                        [--png K:PATH]... [--trace]\n"),
             stderr);
  return 2;
}

// long long: a long has 32 bits on Windows, too few for a seed up to 2^32 - 1.
bool ParseNumber(std::string_view text, long long& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  // The trace is compared byte for byte between systems.
  vx::UseBinaryStandardOutput();
  vx::StartTranslations();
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
      if (!ParseNumber(argv[++i], seed) || seed < 0 || seed > 0xFFFFFFFFLL)
        return Usage(Tr("bad seed"));
    } else if (arg == "--frames" && hasValue) {
      if (!ParseNumber(argv[++i], frames) || frames < 0) return Usage(Tr("bad frame count"));
    } else if (arg == "--depth" && hasValue) {
      if (!ParseNumber(argv[++i], depth) || (depth != 16 && depth != 24)) {
        return Usage(Tr("depth must be 16 or 24"));
      }
    } else if (arg == "--keys" && hasValue) {
      keysPath = argv[++i];
    } else if (arg == "--png" && hasValue) {
      const std::string value = argv[++i];
      const std::size_t colon = value.find(':');
      long long frame = 0;
      if (colon == std::string::npos || colon + 1 == value.size() ||
          !ParseNumber(std::string_view(value).substr(0, colon), frame) || frame < 1) {
        return Usage(Tr("--png takes K:PATH"));
      }
      pngs.emplace(frame, value.substr(colon + 1));
    } else {
      return Usage(vx::TrFormat("unknown or incomplete argument %s", {vx::PrintableText(arg, 40)}));
    }
  }
  if (seed < 0 || frames < 0) return Usage(Tr("--seed and --frames are required"));

  std::vector<vx::KeyEvent> keys;
  if (!keysPath.empty()) {
    const std::string shown = vx::PrintableText(keysPath);
    // A folder opens and reads as empty: it would pass for a script without keys.
    std::error_code ec;
    if (std::filesystem::is_directory(keysPath, ec)) {
      Fail(vx::TrFormat("%s is a folder, not a key script", {shown}));
      return 2;
    }
    std::ifstream in(keysPath);
    if (!in) {
      Fail(vx::TrFormat("cannot read %s", {shown}));
      return 2;
    }
    try {
      keys = vx::ParseKeyScript(in);
    } catch (const std::exception& e) {
      Fail(shown + ": " + e.what());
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
        Fail(vx::TrFormat("cannot write %s", {it->second}));
        status = 1;
      }
    }
  }
  if (!trace) std::cout << vx::FormatGameState("\n") << '\n';
  return status;
}
