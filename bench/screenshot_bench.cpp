// A screenshot's cost: what the press costs the game's thread now (the picture's copy, handed to
// the saver's queue) against what the whole save costs (the encoding and the file), which the
// press paid before the queue and the saver's thread pays now.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "bench/benchmarks.h"
#include "platform/headless/headless.h"
#include "port/png_file.h"
#include "port/screenshot.h"

namespace vx::bench {
namespace {

// A play frame with its replay text, as a screenshot in play has.
struct Shot {
  explicit Shot(int depth) : game(1, depth) {
    for (int i = 0; i < 400; ++i) game.Tick();
    text = "vondrelix-replay 1\ngame 1.0.0\nseed 1\ndepth 16\nframes 400\n208 space\nend\n";
  }
  HeadlessGame game;
  std::string text;
};

void ScreenshotCopy(benchmark::State& state, int depth) {
  Shot shot(depth);
  for (auto _ : state) {
    RgbPicture picture = CopyRgb(shot.game.Surface(), kScreenshotWidth, kScreenshotHeight);
    benchmark::DoNotOptimize(picture.Rgb.data());
  }
}

void ScreenshotSave(benchmark::State& state, int depth) {
  Shot shot(depth);
  std::string pattern = (std::filesystem::temp_directory_path() / "vx-bench-shots-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::filesystem::path folder = pattern;
  for (auto _ : state) {
    const std::filesystem::path saved = SaveScreenshot(shot.game.Surface(), folder, shot.text);
    if (saved.empty()) state.SkipWithError("not saved");
    state.PauseTiming();
    std::filesystem::remove(saved);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

void RegisterScreenshotBenchmarks() {
  for (int depth : kDepths) {
    benchmark::RegisterBenchmark(Name("ScreenshotCopy", depth).c_str(), ScreenshotCopy, depth)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("ScreenshotSave", depth).c_str(), ScreenshotSave, depth)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace vx::bench
