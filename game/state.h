// The game state: every variable the frame loop, the steps, start-up and the keys share, listed
// once with its meaning. The list makes the definitions, the dump and the reset. All start at
// zero; start-up sets the non-zero start values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vx {

// The hen record's fields, in dump order.
#define VX_HEN_FIELDS(FIELD)                                          \
  FIELD(std::int32_t, X)     /* left edge, screen pixels */           \
  FIELD(std::int32_t, Y)     /* top edge (always 360 once spawned) */ \
  FIELD(std::int32_t, Speed) /* pixels per frame */                   \
  FIELD(bool, Alive)                                                  \
  FIELD(bool, MovingRight)

#define VX_DECLARE_FIELD(type, name) type name;
struct THen {
  VX_HEN_FIELDS(VX_DECLARE_FIELD)
};
#undef VX_DECLARE_FIELD

inline constexpr int kHenSlots = 20;

// Sound handles, owned by the sound code; opaque here so the game never sees the engine.
struct SoundStream;
struct SoundSample;

// The state, in dump order. VAR is a dumped variable, HENS the hen table, HANDLE a sound handle
// (reset, not dumped).
#define VX_GAME_STATE(VAR, HENS, HANDLE)                                                         \
  VAR(bool, IntroActive)             /* true during the intro (start-up: true) */                \
  VAR(std::int32_t, PhaseTimer)      /* intro countdown, then the explosion's (start-up: 200) */ \
  VAR(std::int32_t, Level)           /* current level (start-up: 1) */                           \
  VAR(bool, LevelBreakActive)        /* the level banner shows while true */                     \
  VAR(std::int32_t, LevelBreakTimer) /* level-break countdown */                                 \
  VAR(std::int32_t, HenCount)        /* slots in use (start-up: 3) */                            \
  HENS(THen, Hens)                   /* the flock; the first HenCount slots are in use */        \
  VAR(std::int32_t, JetX)            /* jet's left edge (start-up: 400) */                       \
  VAR(bool, JetHeading)              /* false: flies left; true: flies right */                  \
  VAR(bool, BombActive)              /* a bomb exists */                                         \
  VAR(std::int32_t, BombX)           /* bomb's left edge, fixed at release */                    \
  VAR(std::int32_t, BombY)           /* bomb's top edge */                                       \
  VAR(bool, ExplosionActive)         /* the explosion is playing */                              \
  VAR(std::int32_t, ExplosionX)      /* explosion's left edge */                                 \
  VAR(std::int32_t, SunAngle)        /* sun's turn in 256ths, 0 to 255 */                        \
  VAR(std::int32_t, SeaX)            /* left edge of the second sea copy (start-up: 640) */      \
  VAR(bool, SeaRising)               /* SeaX grows while true */                                 \
  HANDLE(SoundStream*, MusicStream)                                                              \
  HANDLE(SoundSample*, HitSample)                                                                \
  VAR(std::int32_t, MusicChannel)

#define VX_DECLARE_VAR(type, name) extern type name;
#define VX_DECLARE_HENS(type, name) extern type name[kHenSlots];
VX_GAME_STATE(VX_DECLARE_VAR, VX_DECLARE_HENS, VX_DECLARE_VAR)
#undef VX_DECLARE_VAR
#undef VX_DECLARE_HENS

// The run-time's pseudo-random generator: Random(n) is uniform in 0 .. n-1.
extern std::uint32_t RandSeed;
std::int32_t Random(std::int32_t n);
// Seeds from the milliseconds since midnight, UTC, or from FixedSeed when that is set (tests and
// the headless runner, so that a run can be replayed exactly).
void Randomize();
extern std::optional<std::uint32_t> FixedSeed;

// The whole state as "Name=value" pairs (booleans as 0 and 1, the hens as "Hens[i].Field"),
// joined by the separator.
std::string FormatGameState(const char* separator);

// Puts every variable back to its program-start value (zero), as a fresh process has it.
void ResetGameState();

}  // namespace vx
