// Presenting the frame on today's screens: our sharp-bilinear scaler of the whole picture beside
// SDL_BlitScaled (nearest neighbour) on the same surfaces, and the cost a frame of finding the
// changed tiles and scaling only those during play.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/benchmarks.h"
#include "bench/scene.h"
#include "bench/stock.h"
#include "display/changes.h"
#include "display/geometry.h"
#include "display/scaling.h"

namespace vx::bench {
namespace {

struct Screen {
  int Width, Height;
};
// The window at its first size, the field's, shows the picture 1:1.
constexpr Screen kScreens[] = {{kFieldWidth, kFieldHeight}, {1920, 1080}, {3840, 2160}};

std::string Detail(const Screen& s) {
  return std::to_string(s.Width) + "x" + std::to_string(s.Height);
}

// The window surface as X11 gives it: 0x00RRGGBB.
SurfacePtr WindowLike(const Screen& s) {
  return SurfacePtr(
      SDL_CreateRGBSurfaceWithFormat(0, s.Width, s.Height, 32, SDL_PIXELFORMAT_RGB888));
}

PixelTarget TargetOf(SDL_Surface* s) {
  return PixelTarget{static_cast<std::uint32_t*>(s->pixels), s->pitch, s->w, s->h, 0};
}

// vector: the scaler's SSE2 rows (as the game runs it), or its portable rows, for the gain.
void ScaleWhole(benchmark::State& state, int depth, Screen screen, bool vector) {
  Scene scene(depth);
  scene.ComposeFrame(FrameAt(100));
  SurfacePtr window = WindowLike(screen);
  const Rect place =
      DestinationRect(screen.Width, screen.Height, kFieldWidth, kFieldHeight, ScaleMode::Fit);
  SharpBilinearScaler scaler;
  scaler.UseVectorRows(vector);
  scaler.Configure(kFieldWidth, kFieldHeight, place, screen.Width, screen.Height);
  for (auto _ : state) {
    scaler.Scale(scene.Surface(), Rect{0, 0, kFieldWidth, kFieldHeight}, TargetOf(window.get()));
    benchmark::ClobberMemory();
  }
}

void StockBlitScaled(benchmark::State& state, int depth, Screen screen) {
  Scene scene(depth);
  scene.ComposeFrame(FrameAt(100));
  TSurface& frame = scene.Surface();
  SurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(
      frame.WritableData(), frame.Width(), frame.Height(), depth, frame.Pitch(),
      depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_BGR24));
  SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
  SurfacePtr window = WindowLike(screen);
  const Rect place =
      DestinationRect(screen.Width, screen.Height, kFieldWidth, kFieldHeight, ScaleMode::Fit);
  SDL_Rect to{place.X, place.Y, place.Width, place.Height};
  for (auto _ : state) {
    SDL_Rect into = to;
    if (SDL_BlitScaled(source.get(), nullptr, window.get(), &into) != 0)
      state.SkipWithError(SDL_GetError());
    benchmark::ClobberMemory();
  }
}

// A frame of play as the window surface path presents it: the changed tiles against the last
// frame, and only those scaled. Counters: rectangles a frame and the share of the picture's pixels
// sent.
void PresentChanges(benchmark::State& state, int depth, Screen screen, bool vector) {
  Scene scene(depth);
  SurfacePtr window = WindowLike(screen);
  const Rect place =
      DestinationRect(screen.Width, screen.Height, kFieldWidth, kFieldHeight, ScaleMode::Fit);
  SharpBilinearScaler scaler;
  scaler.UseVectorRows(vector);
  scaler.Configure(kFieldWidth, kFieldHeight, place, screen.Width, screen.Height);
  ChangeFinder changes;
  long n = 0;
  double sent = 0, rects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.ComposeFrame(FrameAt(n++));
    state.ResumeTiming();
    const auto& found = changes.Find(scene.Surface(), kFieldWidth, kFieldHeight);
    rects += static_cast<double>(found.size());
    for (const Rect& r : found)
      sent += scaler.Scale(scene.Surface(), r, TargetOf(window.get())).Width * 1.0 *
              scaler.AffectedOutput(r).Height;
    benchmark::ClobberMemory();
  }
  state.counters["rects"] = rects / static_cast<double>(n);
  state.counters["sent_share"] =
      sent / static_cast<double>(n) / (static_cast<double>(place.Width) * place.Height);
}

}  // namespace

void RegisterPresentBenchmarks() {
  using benchmark::RegisterBenchmark;
  for (int depth : kDepths)
    for (const Screen& screen : kScreens) {
      RegisterBenchmark(Name("Scale", depth, Detail(screen)).c_str(), ScaleWhole, depth, screen,
                        true);
      RegisterBenchmark(Name("ScalePortable", depth, Detail(screen)).c_str(), ScaleWhole, depth,
                        screen, false);
      RegisterBenchmark(Name("StockBlitScaled", depth, Detail(screen)).c_str(), StockBlitScaled,
                        depth, screen);
      RegisterBenchmark(Name("PresentChanges", depth, Detail(screen)).c_str(), PresentChanges,
                        depth, screen, true);
      RegisterBenchmark(Name("PresentChangesPortable", depth, Detail(screen)).c_str(),
                        PresentChanges, depth, screen, false);
    }
}

}  // namespace vx::bench
