// vondrelix-replay: runs the real game headless from a seed and a key script, or from a replay
// (a .vxreplay file or a screenshot carrying one), writes chosen frames as PNG files and prints
// the game state at the end (or after every frame).
#include "port/replay.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "game/state.h"
#include "platform/headless/headless.h"
#include "platform/startup.h"
#include "platform/system.h"
#include "port/i18n.h"
#include "port/options.h"
#include "port/png_file.h"
#include "port/replay_load.h"

namespace {

// The usage's lines, the first two in the player's language.
std::string UsageText() {
  // Both callers pass c_str() of this temporary straight to a print call; the string lives until
  // that full expression ends, so the pointer stays valid while it is printed.
  return std::string(
             vx::Tr("usage: vondrelix-replay --seed S --frames N [--keys FILE] [--depth 16|24]\n"
                    "                        [--png K:PATH]... [--trace]\n")) +
         "       vondrelix-replay --replay FILE [--png K:PATH]... [--trace]\n";
}

// Prints to stderr, which keeps standard output for the game state, and returns the exit status so
// that main can refuse an argument with a single return.
int Usage(const char* why) {
  std::fprintf(stderr, "vondrelix-replay: %s\n%s", why, UsageText().c_str());
  return 2;
}

int Help() {
  std::printf(
      "%s"
      "Runs the game without a window, as fast as it can, and prints its state at the end.\n"
      "\n"
      "  --seed S        the random seed (0 to 4294967295)\n"
      "  --frames N      the frames to run\n"
      "  --keys FILE     key presses, one \"FRAME KEY\" a line (left, right, space, enter,\n"
      "                  alt+enter, escape; # starts a comment)\n"
      "  --depth 16|24   the frame surface's bits a pixel at start (16)\n"
      "  --replay FILE   the seed, depth, frames and presses from a replay: a .vxreplay file\n"
      "                  or a screenshot that carries one\n"
      "  --png K:PATH    write frame K (a number, or \"end\" for the last) to PATH, with the\n"
      "                  replay up to it inside\n"
      "  --trace         print the state after every frame instead\n"
      "  -h, --help      print this and end\n"
      "  --version       print the version and end\n"
      "\n"
      "Exit status: 0 done, 1 a PNG could not be written, 2 a bad argument, key script or "
      "replay.\n",
      UsageText().c_str());
  return 0;
}

}  // namespace

// Parses the arguments, fills one Replay from either the replay file or the options, then feeds
// its presses to the game frame by frame. Both sources end in the same Replay, so the loop need
// not know where the run came from.
int main(int argc, char** argv) {
  // The trace is compared byte for byte between systems.
  vx::UseBinaryStandardOutput();
  // Comes before the arguments are read because the messages about bad ones already go through Tr.
  vx::StartTranslations(argc > 0 ? argv[0] : nullptr);
  // -1 stands for "not given": parsing refuses negative values, so the sign alone tells later
  // whether the option was seen. long long holds the largest seed, 4294967295, without wrapping.
  long long seed = -1, frames = -1, depth = 16;
  // depth starts at a valid 16, so its value cannot show whether --depth was given; depthGiven is
  // what lets --replay refuse it.
  bool trace = false, depthGiven = false;
  std::string keysPath, replayPath;
  // A multimap, since the same frame may be asked for under several paths.
  std::multimap<long long, std::string> pngs;
  // Paths for "end" wait here until the frame count is known: --frames or --replay may come later
  // on the command line.
  std::vector<std::string> endPngs;
  // The options that take a value, with the value's form as the help spells it.
  static constexpr std::pair<std::string_view, std::string_view> kValueOptions[] = {
      {"--seed", "S"},      {"--frames", "N"},    {"--keys", "FILE"},
      {"--depth", "16|24"}, {"--replay", "FILE"}, {"--png", "K:PATH"}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An empty argument counts as a missing value.
    const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
    // Once this loop is past, an option from the table is sure to have its value, so only an
    // unknown argument reaches the last else below.
    for (const auto& [name, form] : kValueOptions) {
      if (arg != name || hasValue) continue;
      // One line, as the game says it: the usage would bury what is missing.
      std::fprintf(stderr, "%s\n", vx::MissingValueMessage("vondrelix-replay", name, form).c_str());
      return 2;
    }
    if (arg == "--help" || arg == "-h") {
      return Help();
    } else if (arg == "--version") {
      std::printf("vondrelix-replay %s\n", vx::kGameVersion);
      return 0;
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--seed" && hasValue) {
      // The upper bound makes the later cast to 32 bits lossless.
      if (!vx::ParseWholeNumber(argv[++i], seed) || seed < 0 || seed > 0xFFFFFFFFLL)
        return Usage(vx::Tr("bad seed"));
    } else if (arg == "--frames" && hasValue) {
      // Zero is allowed: no tick runs and the state after start-up is printed.
      if (!vx::ParseWholeNumber(argv[++i], frames) || frames < 0)
        return Usage(vx::Tr("bad frame count"));
    } else if (arg == "--depth" && hasValue) {
      depthGiven = true;
      if (!vx::ParseWholeNumber(argv[++i], depth) || (depth != 16 && depth != 24)) {
        return Usage(vx::Tr("depth must be 16 or 24"));
      }
    } else if (arg == "--keys" && hasValue) {
      keysPath = argv[++i];
    } else if (arg == "--replay" && hasValue) {
      replayPath = argv[++i];
    } else if (arg == "--png" && hasValue) {
      const std::string value = argv[++i];
      // Splits at the first colon, so the path may hold more of them: "3:C:/a.png" gives frame 3
      // and path "C:/a.png".
      const std::size_t colon = value.find(':');
      long long frame = 0;
      // "end:" with nothing after it fails the size test here and is refused by the check below.
      if (colon != std::string::npos && colon + 1 < value.size() && value.starts_with("end:")) {
        endPngs.push_back(value.substr(colon + 1));
        continue;
      }
      // The missing colon is tested first, so substr runs only with a real position. Frames count
      // from 1, hence 0 is refused.
      if (colon == std::string::npos || colon + 1 == value.size() ||
          !vx::ParseWholeNumber(std::string_view(value).substr(0, colon), frame) || frame < 1) {
        return Usage("--png takes K:PATH or end:PATH");
      }
      pngs.emplace(frame, value.substr(colon + 1));
    } else {
      return Usage(
          vx::TrFormat("unknown or incomplete argument %s", {vx::PrintableText(arg, 40)}).c_str());
    }
  }

  vx::Replay replay;
  if (!replayPath.empty()) {
    if (seed >= 0 || frames >= 0 || depthGiven || !keysPath.empty())
      return Usage("--replay takes the seed, frames, depth and keys from its file");
    std::string why;
    if (!vx::LoadReplayFile(replayPath, replay, why)) {
      std::fprintf(stderr, "vondrelix-replay: %s\n", why.c_str());
      return 2;
    }
    // A different version only warns and the run goes on; the message goes to stderr, so the
    // printed state is unaffected.
    if (replay.GameVersion != vx::kGameVersion) {
      std::fprintf(stderr,
                   "vondrelix-replay: %s was recorded by version %s, this is %s: its frames may "
                   "differ\n",
                   vx::PrintableText(replayPath).c_str(),
                   vx::PrintableText(replay.GameVersion).c_str(), vx::kGameVersion);
    }
  } else {
    if (seed < 0 || frames < 0)
      return Usage(vx::Tr("--seed and --frames (or --replay) are required"));
    replay.Seed = static_cast<std::uint32_t>(seed);
    replay.Depth = static_cast<int>(depth);
    replay.Frames = frames;
    if (!keysPath.empty()) {
      const std::string shown = vx::PrintableText(keysPath);
      // A folder opens and reads as empty: it would pass for a script without keys.
      std::error_code ec;
      // The error_code overload does not throw; a path that does not exist gives false here and is
      // reported by the failed open below.
      if (std::filesystem::is_directory(keysPath, ec)) {
        std::fprintf(stderr, "vondrelix-replay: %s\n",
                     vx::TrFormat("%s is a folder, not a key script", {shown}).c_str());
        return 2;
      }
      std::ifstream in(keysPath);
      if (!in) {
        std::fprintf(stderr, "vondrelix-replay: %s\n",
                     vx::TrFormat("cannot read %s", {shown}).c_str());
        return 2;
      }
      try {
        replay.Events = vx::ParseKeyScript(in);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "vondrelix-replay: %s: %s\n", shown.c_str(), e.what());
        return 2;
      }
    }
  }
  if (!endPngs.empty()) {
    if (replay.Frames < 1) return Usage("--png end: the run has no frame to write");
    // From here on "end" is an ordinary frame number: with 500 frames, "end:a.png" becomes the
    // entry 500, a.png.
    for (const std::string& path : endPngs) pngs.emplace(replay.Frames, path);
  }

  const std::vector<vx::KeyEvent>& keys = replay.Events;
  // The recorder below must get the same three values as the game, or its replay would describe
  // another run.
  vx::HeadlessGame game(replay.Seed, replay.Depth, replay.SwitchDepths);
  // Takes the run down as the game does, for the replay inside each PNG.
  vx::Recorder recorder(replay.Seed, replay.Depth, replay.SwitchDepths);
  std::size_t nextKey = 0;
  int status = 0;
  for (long long frame = 1; frame <= replay.Frames && !game.Closed(); ++frame) {
    // A press marked 5 goes in after tick 4 and before tick 5; one marked 0 or 1 goes in before
    // the first tick. The index only moves forward, so a press with a later frame holds back those
    // listed after it.
    while (nextKey < keys.size() && keys[nextKey].Frame <= frame && !game.Closed()) {
      game.Press(keys[nextKey].Key, keys[nextKey].Shift);
      recorder.Press(keys[nextKey].Key, keys[nextKey].Shift);
      ++nextKey;
    }
    // Leaves before recorder.Frame(), so the tick on which the game closes is neither recorded,
    // traced nor written as a picture.
    if (!game.Tick() && game.Closed()) break;
    recorder.Frame();
    if (trace) std::cout << "frame=" << frame << ' ' << vx::FormatGameState(" ") << '\n';
    const auto [first, last] = pngs.equal_range(frame);
    if (first == last) continue;
    // The run up to this frame goes inside, so that the picture can be made again from it.
    const std::optional<vx::Replay> upto = recorder.Snapshot(frame);
    // Built once and shared by all paths of this frame; without a snapshot the text is empty and
    // the picture is still written.
    const std::string text = upto ? vx::WriteReplay(*upto) : std::string();
    for (auto it = first; it != last; ++it) {
      if (!vx::WritePng(game.Surface(), it->second, 0, 0, text)) {
        std::fprintf(stderr, "vondrelix-replay: %s\n",
                     vx::TrFormat("cannot write %s", {vx::PrintableText(it->second)}).c_str());
        // A failed picture does not stop the run: the other paths and frames are still tried, and
        // the status tells at the end.
        status = 1;
      }
    }
  }
  if (!trace) std::cout << vx::FormatGameState("\n") << '\n';
  return status;
}
