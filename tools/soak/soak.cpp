// vondrelix-soak: the real game run headless for many frames by a seeded random player, with the
// game state checked after every frame. A broken rule prints the frame, the rule and the state,
// and ends with status 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "game/playfield.h"
#include "game/state.h"
#include "platform/headless/headless.h"
#include "port/options.h"

namespace {

using namespace vx;

int Usage(const char* why) {
  std::fprintf(stderr,
               "vondrelix-soak: %s\n"
               "usage: vondrelix-soak --frames N --seed S\n",
               why);
  return 2;
}

// Resident set size in KiB, from /proc/self/status; -1 where it cannot be read.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// What the checks remember from one frame to the next.
struct Previous {
  std::int32_t HenCount = 0;
  std::int32_t Level = 0;
  bool IntroActive = true;
  THen Hens[kHenSlots]{};
};

bool SameHen(const THen& a, const THen& b) {
  return a.X == b.X && a.Y == b.Y && a.Speed == b.Speed && a.Alive == b.Alive &&
         a.MovingRight == b.MovingRight;
}

// The first rule the state breaks, or null.
const char* BrokenRule(const Previous& before) {
  if (HenCount < 3 || HenCount > kHenSlots) return "HenCount within 3..20";
  if (HenCount < before.HenCount) return "HenCount never falls";
  // Slots past the flock are untouched: HenCount never falls, so a slot past it now was past it
  // in the previous frame too, and frame by frame means since the last spawn.
  for (int i = HenCount; i < kHenSlots; ++i) {
    if (!SameHen(Hens[i], before.Hens[i])) return "no slot at or past HenCount changes";
  }
  if (SunAngle < 0 || SunAngle > 255) return "SunAngle within 0..255";
  if (SeaX < -1 || SeaX > kFieldWidth + 1) return "SeaX within -1..641";
  if (JetX < -kPictureList[kJetPicture].Width || JetX > kFieldWidth)
    return "JetX within -(the jet's width)..640";
  if (BombActive && (BombY < kBombReleaseY || BombY > kBombEndY + kBombSpeed))
    return "a live bomb's BombY within 60..465";
  if (IntroActive && (PhaseTimer < -1 || PhaseTimer > 200))
    return "intro PhaseTimer within 200..-1";
  if (ExplosionActive && (PhaseTimer < 0 || PhaseTimer > 22)) {
    return "explosion PhaseTimer within 0..22";
  }
  if (!IntroActive && !ExplosionActive && (PhaseTimer < -1 || PhaseTimer > 22)) {
    return "idle PhaseTimer within -1..22";
  }
  if (Level < before.Level) return "Level never falls";
  if (IntroActive && !before.IntroActive) return "IntroActive never true again";
  if (IntroActive && (LevelBreakActive || ExplosionActive || Level != 1)) {
    return "nothing but the intro runs during the intro";
  }
  if (LevelBreakTimer < 0 || LevelBreakTimer > 100) return "LevelBreakTimer within 0..100";
  return nullptr;
}

void Remember(Previous& p) {
  p.HenCount = HenCount;
  p.Level = Level;
  p.IntroActive = IntroActive;
  for (int i = 0; i < kHenSlots; ++i) p.Hens[i] = Hens[i];
}

// The player: steers at random, drops a bomb when a hen will be under it as it lands (so that
// levels go by quickly), now and then switches the display, and loses it for a while.
class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint64_t seed) : rng_(seed) {}

  void Act(HeadlessGame& game) {
    HeadlessBackend& backend = game.Backend();
    if (lostFor_ > 0 && --lostFor_ == 0) backend.SetLost(false);
    if (lostFor_ == 0 && OneIn(4000)) {
      lostFor_ = Between(1, 400);
      backend.SetLost(true);
    }
    // Some displays offer no full-screen mode for a while: a switch to full screen then fails,
    // the surface stays down, and another Alt+Enter brings a window back.
    if (noModesFor_ > 0 && --noModesFor_ == 0) {
      backend.MaxModeWidth = kFieldWidth;
      backend.MaxModeHeight = kFieldHeight;
    }
    if (noModesFor_ == 0 && OneIn(60000)) {
      noModesFor_ = Between(100, 3000);
      backend.MaxModeWidth = 0;
      backend.MaxModeHeight = 0;
    }
    const bool surfaceDown = !game.Form().DXDraw.Initialized();
    if (OneIn(surfaceDown ? 50 : 8000)) {
      game.Press(VK_RETURN, ssAlt);
      ++switches;
    }
    if (OneIn(40)) game.Press(OneIn(2) ? VK_LEFT : VK_RIGHT, RandomShift());
    if (!BombActive &&
        (OneIn(500) || (!IntroActive && !LevelBreakActive && HenBelowLanding(game)))) {
      game.Press(VK_SPACE, RandomShift());
    }
    if (OneIn(3000)) game.Press(VK_RETURN, 0);  // Enter without Alt does nothing
  }

  long switches = 0;

 private:
  bool OneIn(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_) == 0; }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  TShiftState RandomShift() { return OneIn(10) ? static_cast<TShiftState>(Between(0, 7)) : 0; }

  // A hen that, walking straight on, stands under the jet's centre when a bomb let go now
  // reaches the hens' rows (about 45 to 60 frames of fall).
  bool HenBelowLanding(HeadlessGame& game) {
    TDXImageList& pictures = game.Form().ImageList;
    const std::int32_t bombX = JetX + PictureWidth(pictures.PictureAt(kJetPicture)) / 2;
    const TPictureItem& picture = pictures.PictureAt(kHenPicture);
    const int frames = Between(45, 60);
    const std::int32_t bombY = kBombReleaseY + kBombSpeed * frames;
    for (int i = 0; i < HenCount; ++i) {
      const THen& hen = Hens[i];
      if (!hen.Alive) continue;
      const std::int32_t x = hen.X + (hen.MovingRight ? hen.Speed : -hen.Speed) * frames;
      if (BombHitsHen(bombX, bombY, x, hen.Y, PictureWidth(picture), PictureHeight(picture)))
        return true;
    }
    return false;
  }

  std::mt19937_64 rng_;
  int lostFor_ = 0;
  int noModesFor_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  long long frames = -1, seed = -1;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
      if (!vx::ParseWholeNumber(argv[++i], frames) || frames < 0) return Usage("bad frame count");
    } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
      if (!vx::ParseWholeNumber(argv[++i], seed) || seed < 0 || seed > 0xFFFFFFFFLL) {
        return Usage("bad seed");
      }
    } else {
      return Usage((std::string("unknown or incomplete argument ") + argv[i]).c_str());
    }
  }
  if (frames < 0 || seed < 0) return Usage("--frames and --seed are required");

  HeadlessGame game(static_cast<std::uint32_t>(seed));
  RandomPlayer player(static_cast<std::uint64_t>(seed));
  Previous before;
  Remember(before);
  if (const char* rule = BrokenRule(before)) {
    std::printf("vondrelix-soak: after start-up: broken: %s\n%s\n", rule,
                FormatGameState("\n").c_str());
    return 1;
  }
  const long rssStart = ResidentKiB();
  std::printf("vondrelix-soak: seed %lld, %lld frames, resident at start %ld KiB\n", seed, frames,
              rssStart);
  std::fflush(stdout);

  const auto started = std::chrono::steady_clock::now();
  long long drawn = 0, turnedAway = 0;
  // Caches and the allocator settle in the first frames: the size a tenth of the way in is the
  // one the end is compared with.
  const long long settleFrame = frames / 10;
  long rssSettled = rssStart;
  for (long long frame = 1; frame <= frames; ++frame) {
    player.Act(game);
    if (game.Closed()) {
      std::printf("vondrelix-soak: frame %lld: the game closed by itself\n", frame);
      return 1;
    }
    // A tick that cannot draw must change nothing: every countdown is held.
    const bool held = game.Backend().Lost() || !game.Form().DXDraw.Initialized();
    const std::string stateBefore = held ? FormatGameState(" ") : std::string();
    const long presented = game.Backend().presented;
    game.Tick();
    const char* rule = BrokenRule(before);
    if (rule == nullptr && held && FormatGameState(" ") != stateBefore) {
      rule = "a tick that cannot draw changes nothing";
    }
    if (game.Backend().presented != presented) {
      ++drawn;
    } else {
      ++turnedAway;
    }
    if (rule != nullptr) {
      std::printf("vondrelix-soak: frame %lld: broken: %s\n%s\n", frame, rule,
                  FormatGameState("\n").c_str());
      return 1;
    }
    Remember(before);
    if (frame == settleFrame) rssSettled = ResidentKiB();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const long rssEnd = ResidentKiB();
  std::printf(
      "vondrelix-soak: %lld ticks (%lld frames drawn, %lld turned away), %ld display switches, "
      "reached level %d with %d hens\n",
      frames, drawn, turnedAway, player.switches, Level, HenCount);
  std::printf(
      "vondrelix-soak: %.1f s, %.0f frames/s; resident at start %ld KiB, after frame %lld %ld KiB, "
      "at end %ld KiB\n",
      seconds, seconds > 0 ? static_cast<double>(frames) / seconds : 0.0, rssStart, settleFrame,
      rssSettled, rssEnd);
  std::printf("vondrelix-soak: all rules held\n");
  return 0;
}
