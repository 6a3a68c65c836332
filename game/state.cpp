// Storage of the game state and the random generator.
#include "game/state.h"

#include <chrono>

namespace vx {

bool IntroActive;
std::int32_t PhaseTimer;
std::int32_t Level;
bool LevelBreakActive;
std::int32_t LevelBreakTimer;
THen Hens[kHenSlots];
std::int32_t HenCount;
std::int32_t JetX;
bool JetHeading;
bool BombActive;
std::int32_t BombX;
std::int32_t BombY;
bool ExplosionActive;
std::int32_t ExplosionX;
std::int32_t SunAngle;
std::int32_t SeaX;
bool SeaRising;

SoundStream* MusicStream;
SoundSample* HitSample;
std::int32_t MusicChannel;

std::uint32_t RandSeed;
std::optional<std::uint32_t> FixedSeed;

// Linear congruential step; the high word scaled by n keeps the result uniform
// without a division.
std::int32_t Random(std::int32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<std::int32_t>(
      (static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(n)) >> 32);
}

void Randomize() {
  if (FixedSeed) {
    RandSeed = *FixedSeed;
    return;
  }
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  RandSeed = static_cast<std::uint32_t>(duration_cast<milliseconds>(now).count() % 86'400'000);
}

std::string FormatGameState(const char* separator) {
  std::string out;
  auto add = [&](const std::string& name, long long value) {
    if (!out.empty()) out += separator;
    out += name;
    out += '=';
    out += std::to_string(value);
  };
  add("IntroActive", IntroActive);
  add("PhaseTimer", PhaseTimer);
  add("Level", Level);
  add("LevelBreakActive", LevelBreakActive);
  add("LevelBreakTimer", LevelBreakTimer);
  add("HenCount", HenCount);
  for (int i = 0; i < kHenSlots; ++i) {
    const std::string slot = "Hens[" + std::to_string(i) + "].";
    add(slot + "X", Hens[i].X);
    add(slot + "Y", Hens[i].Y);
    add(slot + "Speed", Hens[i].Speed);
    add(slot + "Alive", Hens[i].Alive);
    add(slot + "MovingRight", Hens[i].MovingRight);
  }
  add("JetX", JetX);
  add("JetHeading", JetHeading);
  add("BombActive", BombActive);
  add("BombX", BombX);
  add("BombY", BombY);
  add("ExplosionActive", ExplosionActive);
  add("ExplosionX", ExplosionX);
  add("SunAngle", SunAngle);
  add("SeaX", SeaX);
  add("SeaRising", SeaRising);
  add("MusicChannel", MusicChannel);
  return out;
}

void ResetGameState() {
  IntroActive = false;
  PhaseTimer = 0;
  Level = 0;
  LevelBreakActive = false;
  LevelBreakTimer = 0;
  for (THen& hen : Hens) hen = THen{};
  HenCount = 0;
  JetX = 0;
  JetHeading = false;
  BombActive = false;
  BombX = 0;
  BombY = 0;
  ExplosionActive = false;
  ExplosionX = 0;
  SunAngle = 0;
  SeaX = 0;
  SeaRising = false;
  MusicStream = nullptr;
  HitSample = nullptr;
  MusicChannel = 0;
}

}  // namespace vx
