// The game's use of the sound engine: start-up, the music, the hit sound and the shutdown.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// What the sound code needs from the window: a warning box and a close request. Without a host
// (null, the start value) the message goes to standard error and the close request is only
// remembered.
class SoundHost {
 public:
  virtual ~SoundHost() = default;
  virtual void ShowWarning(const std::string& message) = 0;
  virtual void RequestClose() = 0;
};
void SetSoundHost(SoundHost* host);

// Starts the engine, opens "loopall.mp3" (MusicStream) and loads "METSIT_1.WAV" (HitSample),
// each from the first sound folder that has it (sound_files.h). Every step runs even after a
// failed one; each failure shows its own box and asks the window to close.
void StartSound(std::uint16_t DriverIndex);
// Starts the looping music (MusicChannel); a failure shows a box and asks the window to close.
void StartMusic();
// Plays the hit sound on a free channel; a play that does not start is passed over.
void PlayHitSound();
// Closes the engine; harmless when it is not started or already closed.
void ShutDownSound();
// The English text of an engine error code; "Unknown error" for codes outside 0 to 19.
std::string SoundErrorText(std::int32_t code);

// True once a sound failure has ended the program (its exit status is then 1).
bool SoundFailed();
// True once the sound code has asked the window to close.
bool SoundCloseRequested();

}  // namespace vx
