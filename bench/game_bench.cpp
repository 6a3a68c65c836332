// The game's own frames, headless: one full play frame of DXTimerTimer, and the loop over
// 10,000 frames of a game played by the autopilot.
#include <benchmark/benchmark.h>

#include "bench/autopilot.h"
#include "bench/benchmarks.h"
#include "bench/scene.h"

namespace vx::bench {
namespace {

constexpr long kLoopFrames = 10'000;

// The game's own frame (DXTimerTimer) in play with a full flock, the tallest explosion stage,
// a falling bomb and the jet; put back before every frame so each one draws all of it.
void GameFrame(benchmark::State& state, int depth) {
  HeadlessGame game(7, depth);
  for (int i = 0; i < 202; ++i) game.Tick();  // the intro, then the first play frame
  HenCount = kHens;
  for (int i = 0; i < kHens; ++i) Hens[i] = THen{kHenX[i], kGroundY, 0, true, false};
  for (auto _ : state) {
    ExplosionActive = true;
    PhaseTimer = 5;  // the next explosion step draws the last stage
    ExplosionX = kExplosionX;
    BombActive = true;
    BombX = kBombX;
    BombY = kBombY;  // too high to hit a hen
    game.Tick();
    benchmark::ClobberMemory();
  }
}

// 10,000 frames of a game played by the autopilot, from the intro on.
void HeadlessLoop(benchmark::State& state, int depth) {
  long levels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessGame game(7, depth);
    Autopilot pilot;
    state.ResumeTiming();
    for (long frame = 0; frame < kLoopFrames; ++frame) {
      pilot.Play(game);
      game.Tick();
    }
    levels = Level;
  }
  state.SetItemsProcessed(state.iterations() * kLoopFrames);
  state.counters["level_reached"] = static_cast<double>(levels);
}

}  // namespace

void RegisterGameBenchmarks() {
  for (int depth : kDepths) {
    benchmark::RegisterBenchmark(Name("GameFrame", depth).c_str(), GameFrame, depth);
    benchmark::RegisterBenchmark(Name("HeadlessLoop", depth).c_str(), HeadlessLoop, depth)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
}

}  // namespace vx::bench
