// vx-record-run SEED FRAMES KEYS FOLDER: plays a key script headless as the game's key path
// would record it, each press through the Recorder, and after the last frame saves a screenshot
// carrying the replay and a replay file into FOLDER by the game's own functions. Prints the two
// files' paths, one a line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "platform/headless/headless.h"
#include "port/replay.h"
#include "port/replay_file.h"
#include "port/screenshot.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: vx-record-run SEED FRAMES KEYS FOLDER\n");
    return 2;
  }
  const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const long long frames = std::atoll(argv[2]);
  std::ifstream keys(argv[3]);
  const std::vector<vx::KeyEvent> script = vx::ParseKeyScript(keys);
  vx::HeadlessGame game(seed, 16);
  vx::Recorder recorder(seed, 16, vx::kVersion1SwitchDepths);
  std::size_t next = 0;
  for (long long frame = 1; frame <= frames && !game.Closed(); ++frame) {
    for (; next < script.size() && script[next].Frame <= frame; ++next) {
      game.Press(script[next].Key, script[next].Shift);
      recorder.Press(script[next].Key, script[next].Shift);
    }
    if (!game.Tick()) return 1;
    recorder.Frame();
  }
  const std::optional<vx::Replay> replay = recorder.Snapshot();
  if (!replay) return 1;
  std::tm when{};
  if (!vx::LocalTimeNow(when)) return 1;
  const std::filesystem::path shot =
      vx::SaveScreenshot(game.Surface(), argv[4], vx::WriteReplay(*replay));
  const std::filesystem::path file = vx::SaveReplayFile(*replay, argv[4], when);
  if (shot.empty() || file.empty()) return 1;
  std::cout << shot.string() << '\n' << file.string() << '\n';
  return 0;
}
