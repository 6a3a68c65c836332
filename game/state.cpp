// Storage of the game state and the random generator.
#include "game/state.h"

#include <chrono>

namespace vx {

// Expands the single list VX_GAME_STATE three times with different macros, giving the definitions,
// the text dump and the reset, so an entry added to the list reaches each of them. RandSeed and
// FixedSeed stand outside the list, so neither the dump nor the reset touches them.
#define VX_DEFINE_VAR(type, name) type name;
#define VX_DEFINE_HENS(type, name) type name[kHenSlots];
VX_GAME_STATE(VX_DEFINE_VAR, VX_DEFINE_HENS, VX_DEFINE_VAR)
#undef VX_DEFINE_VAR
#undef VX_DEFINE_HENS

std::uint32_t RandSeed;
std::optional<std::uint32_t> FixedSeed;

// Linear congruential step; the high word scaled by n keeps the result uniform
// without a division.
std::int32_t Random(std::int32_t n) {
  // The seed advances even when n is zero or negative. From seed 1 it becomes 134775814, and
  // Random(640) then returns 20.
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
  // The remainder is taken before narrowing, because the full count does not fit in 32 bits.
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
#define VX_DUMP_VAR(type, name) add(#name, name);
// Relies on the locals slot and hen in VX_DUMP_HENS, giving names such as Hens[0].X.
#define VX_DUMP_FIELD(type, name) add(slot + #name, hen.name);
// Dumps all kHenSlots entries, whatever HenCount is.
#define VX_DUMP_HENS(type, name)                                   \
  for (int i = 0; i < kHenSlots; ++i) {                            \
    const std::string slot = #name "[" + std::to_string(i) + "]."; \
    const THen& hen = name[i];                                     \
    VX_HEN_FIELDS(VX_DUMP_FIELD)                                   \
  }
#define VX_SKIP(type, name)
  VX_GAME_STATE(VX_DUMP_VAR, VX_DUMP_HENS, VX_SKIP)
#undef VX_DUMP_VAR
#undef VX_DUMP_FIELD
#undef VX_DUMP_HENS
#undef VX_SKIP
  return out;
}

void ResetGameState() {
#define VX_RESET_VAR(type, name) name = {};
#define VX_RESET_HENS(type, name) \
  for (auto& entry : name) entry = {};
  VX_GAME_STATE(VX_RESET_VAR, VX_RESET_HENS, VX_RESET_VAR)
#undef VX_RESET_VAR
#undef VX_RESET_HENS
}

}  // namespace vx
