// The drawing benchmarks: the fill, each drawing operation, the text and the whole play frame,
// each beside the same work done the stock SDL way.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "bench/benchmarks.h"
#include "bench/scene.h"
#include "bench/stock.h"

namespace vx::bench {
namespace {

constexpr int kAngles[] = {0, 1, 16, 32, 45, 64, 100, 128, 192};
// In place of an angle: each iteration takes the next one, so the mean is that of a full turn.
constexpr int kFullTurn = -1;

int AngleOf(int angle, long n) {
  return angle == kFullTurn ? static_cast<int>(n & 255) : angle;
}

// One scene of each kind per depth, made on first use and kept for the whole run.
Scene& OurScene(int depth) {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  auto& scene = scenes[depth];
  if (!scene) scene = std::make_unique<Scene>(depth);
  return *scene;
}

StockScene& Stock(int depth, SunSource sun = SunSource::Palettized) {
  static std::map<std::pair<int, SunSource>, std::unique_ptr<StockScene>> scenes;
  auto& scene = scenes[{depth, sun}];
  if (!scene) scene = std::make_unique<StockScene>(depth, sun);
  return *scene;
}

// Pixels whose colour differs between the two frames: shows that the reference draws the same
// frame as ours (the turned sun and the text differ a little in rounding and glyph placement).
long DifferingPixels(const TSurface& a, const TSurface& b) {
  long differ = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differ += a.GetRGB(x, y) != b.GetRGB(x, y);
  return differ;
}

void Fill(benchmark::State& state, int depth) {
  TSurface& surface = OurScene(depth).Surface();
  for (auto _ : state) {
    FillSurface(surface, 0xFFFFFF);
    benchmark::DoNotOptimize(surface.Data());
    benchmark::ClobberMemory();
  }
}

void SdlFillRect(benchmark::State& state, int depth) {
  SDL_Surface* screen = Stock(depth).Screen();
  const Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
  for (auto _ : state) {
    SDL_FillRect(screen, nullptr, white);
    benchmark::ClobberMemory();
  }
}

void Frame(benchmark::State& state, int depth) {
  Scene& scene = OurScene(depth);
  long n = 0;
  for (auto _ : state) {
    scene.ComposeFrame(FrameAt(n++));
    benchmark::ClobberMemory();
  }
}

void StockFrame(benchmark::State& state, int depth, SunSource sun) {
  StockScene& stock = Stock(depth, sun);
  Scene& ours = OurScene(depth);
  for (const long n : {1L, 64L, 200L}) {
    stock.ComposeFrame(FrameAt(n));
    ours.ComposeFrame(FrameAt(n));
    state.counters["differing_pixels_at_" + std::to_string(n)] =
        static_cast<double>(DifferingPixels(stock.Pixels(), ours.Surface()));
  }
  long n = 0;
  for (auto _ : state) {
    stock.ComposeFrame(FrameAt(n++));
    benchmark::ClobberMemory();
  }
}

// A picture's whole box on the screen, its top-left corner where the game draws it when that
// shows it whole, else centred.
void DrawOne(benchmark::State& state, int depth, int index) {
  Scene& scene = OurScene(depth);
  const TPictureItem& item = scene.Images().PictureAt(index);
  const int x = (kFieldWidth - PictureWidth(item)) / 2;
  const int y = (kFieldHeight - PictureHeight(item)) / 2;
  FillSurface(scene.Surface(), 0xFFFFFF);
  for (auto _ : state) {
    DrawPicture(scene.Surface(), item, x, y, 0);
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = PictureWidth(item) * PictureHeight(item);
}

void StockBlit(benchmark::State& state, int depth, int index) {
  StockScene& stock = Stock(depth);
  const TPictureItem& item = OurScene(depth).Images().PictureAt(index);
  const int x = (kFieldWidth - PictureWidth(item)) / 2;
  const int y = (kFieldHeight - PictureHeight(item)) / 2;
  for (auto _ : state) {
    stock.Blit(index, x, y);
    benchmark::ClobberMemory();
  }
}

void DrawRotated(benchmark::State& state, int depth, int angle) {
  Scene& scene = OurScene(depth);
  const TPictureItem& sun = scene.Images().PictureAt(kSunPicture);
  FillSurface(scene.Surface(), 0xFFFFFF);
  long n = 0;
  for (auto _ : state) {
    DrawPictureRotated(scene.Surface(), sun, kSunX, kSunY, kSunWidth, kSunHeight, 0, 0.5, 0.5,
                       AngleOf(angle, n++));
    benchmark::ClobberMemory();
  }
}

void StockSun(benchmark::State& state, int depth, int angle, SunSource sun) {
  StockScene& stock = Stock(depth, sun);
  long n = 0;
  for (auto _ : state) {
    stock.DrawSun(AngleOf(angle, n++));
    benchmark::ClobberMemory();
  }
}

void Text(benchmark::State& state, int depth) {
  Scene& scene = OurScene(depth);
  for (auto _ : state) {
    scene.WriteBanner();
    scene.Canvas().Release();
    benchmark::ClobberMemory();
  }
}

void StockText(benchmark::State& state, int depth) {
  StockScene& stock = Stock(depth);
  for (auto _ : state) {
    stock.WriteBanner();
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterDrawingBenchmarks() {
  using benchmark::RegisterBenchmark;
  for (int depth : kDepths) {
    RegisterBenchmark(Name("Fill", depth).c_str(), Fill, depth);
    RegisterBenchmark(Name("SdlFillRect", depth).c_str(), SdlFillRect, depth);
    RegisterBenchmark(Name("Frame", depth).c_str(), Frame, depth);
    RegisterBenchmark(Name("StockFrame", depth).c_str(), StockFrame, depth, SunSource::Palettized);
    RegisterBenchmark(Name("StockFrameRgbaSun", depth).c_str(), StockFrame, depth, SunSource::Rgba);
    for (int i = 0; i < TDXImageList::kCount; ++i) {
      const std::string picture = assets::kPictures[i].Name;
      RegisterBenchmark(Name("DrawPicture", depth, picture).c_str(), DrawOne, depth, i);
      RegisterBenchmark(Name("StockBlit", depth, picture).c_str(), StockBlit, depth, i);
    }
    std::vector<int> angles(std::begin(kAngles), std::end(kAngles));
    angles.push_back(kFullTurn);
    for (int angle : angles) {
      const std::string detail = angle == kFullTurn ? "turn" : "angle:" + std::to_string(angle);
      RegisterBenchmark(Name("DrawPictureRotated", depth, detail).c_str(), DrawRotated, depth,
                        angle);
      RegisterBenchmark(Name("StockSun", depth, detail).c_str(), StockSun, depth, angle,
                        SunSource::Palettized);
      RegisterBenchmark(Name("StockSunRgba", depth, detail).c_str(), StockSun, depth, angle,
                        SunSource::Rgba);
    }
    RegisterBenchmark(Name("TextOut", depth).c_str(), Text, depth);
    RegisterBenchmark(Name("StockText", depth).c_str(), StockText, depth);
  }
}

}  // namespace vx::bench
