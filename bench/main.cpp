// The benchmark program: the drawing and the game's frames, at 16 and 24 bits.
// bench/report.py runs it with repetitions and prints the goals' figures from the medians.
#include <benchmark/benchmark.h>

#include "bench/benchmarks.h"
#include "platform/drawing.h"

int main(int argc, char** argv) {
  vx::InstallPlatformDrawing();
  vx::bench::RegisterDrawingBenchmarks();
  vx::bench::RegisterGameBenchmarks();
  vx::bench::RegisterPresentBenchmarks();
  vx::bench::RegisterScreenshotBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
