// What the benchmark files share: the depths measured and the naming of the benchmarks, which
// bench/report.py reads back.
#pragma once

#include <string>

namespace vx::bench {

inline constexpr int kDepths[] = {16, 24};

// "What/depth" or "What/depth/detail".
inline std::string Name(const char* what, int depth, const std::string& detail = "") {
  return std::string(what) + "/" + std::to_string(depth) + (detail.empty() ? "" : "/" + detail);
}

void RegisterDrawingBenchmarks();
void RegisterGameBenchmarks();
void RegisterPresentBenchmarks();
void RegisterScreenshotBenchmarks();

}  // namespace vx::bench
