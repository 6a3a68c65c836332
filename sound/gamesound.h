// The game's use of the sound engine: start-up, the music, the hit sound and the shutdown.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// What the sound code needs from the window: a warning box and a close request.
class SoundHost {
 public:
  virtual ~SoundHost() = default;
  virtual void ShowWarning(const std::string& message) = 0;
  virtual void RequestClose() = 0;
};
void SetSoundHost(SoundHost* host);

void StartSound(std::uint16_t DriverIndex);
void StartMusic();
void PlayHitSound();
void ShutDownSound();
std::string SoundErrorText(std::int32_t code);

// True once a sound failure has ended the program (its exit status is then 1).
bool SoundFailed();

}  // namespace vx
