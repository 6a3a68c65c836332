// The game state: every variable the frame loop, the steps, start-up and the keys share,
// declared once with its meaning. All start at zero; start-up sets the non-zero start values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vx {

struct THen {
  std::int32_t X;      // left edge, screen pixels
  std::int32_t Y;      // top edge (always 360 once spawned)
  std::int32_t Speed;  // pixels per frame
  bool Alive;
  bool MovingRight;
};

inline constexpr int kHenSlots = 20;

extern bool IntroActive;              // true during the intro (start-up: true)
extern std::int32_t PhaseTimer;       // intro countdown, then the explosion's (start-up: 200)
extern std::int32_t Level;            // current level (start-up: 1)
extern bool LevelBreakActive;         // the level banner shows while true
extern std::int32_t LevelBreakTimer;  // level-break countdown
extern THen Hens[kHenSlots];          // the flock; the first HenCount slots are in use
extern std::int32_t HenCount;         // slots in use (start-up: 3)
extern std::int32_t JetX;             // jet's left edge (start-up: 400)
extern bool JetHeading;               // false: flies left; true: flies right
extern bool BombActive;               // a bomb exists
extern std::int32_t BombX;            // bomb's left edge, fixed at release
extern std::int32_t BombY;            // bomb's top edge
extern bool ExplosionActive;          // the explosion is playing
extern std::int32_t ExplosionX;       // explosion's left edge
extern std::int32_t SunAngle;         // sun's turn in 256ths, 0 to 255
extern std::int32_t SeaX;             // left edge of the second sea copy (start-up: 640)
extern bool SeaRising;                // SeaX grows while true

// Sound handles, owned by the sound code; opaque here so the game never sees the engine.
struct SoundStream;
struct SoundSample;
extern SoundStream* MusicStream;
extern SoundSample* HitSample;
extern std::int32_t MusicChannel;

// The run-time's pseudo-random generator: Random(n) is uniform in 0 .. n-1.
extern std::uint32_t RandSeed;
std::int32_t Random(std::int32_t n);
// Seeds from the milliseconds since midnight, UTC, or from FixedSeed when that is set (tests and
// the headless runner, so that a run can be replayed exactly).
void Randomize();
extern std::optional<std::uint32_t> FixedSeed;

// The whole state as "Name=value" pairs (booleans as 0 and 1), joined by the separator.
std::string FormatGameState(const char* separator);

// Puts every variable back to its program-start value (zero), as a fresh process has it.
void ResetGameState();

}  // namespace vx
