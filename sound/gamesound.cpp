// Placeholder until the engine lands: every sound call does nothing.
#include "sound/gamesound.h"

namespace vx {
void SetSoundHost(SoundHost*) {}
void StartSound(std::uint16_t) {}
void StartMusic() {}
void PlayHitSound() {}
void ShutDownSound() {}
std::string SoundErrorText(std::int32_t) { return "Unknown error"; }
bool SoundFailed() { return false; }
}  // namespace vx
