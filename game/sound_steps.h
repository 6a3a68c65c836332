// The game's use of the sound engine: start-up, the music, the hit sound and the shutdown. The
// game decides what sounds and when; the engine (sound/engine.h) only plays what it is handed.
#pragma once

#include <cstdint>
#include <string>

#include "sound/engine.h"

namespace vx {

// The engine the sound steps use: the one the game host (or a test) put in place, else one that
// can open no output.
SoundEngine& CurrentSoundEngine();
// Puts engine in place (not owned); null takes it away again.
void SetSoundEngine(SoundEngine* engine);
// Forgets a failure and a close request, as at program start (for tests that run the start-up
// more than once in a process).
void ResetSoundState();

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
// A warning where no box can show it: "Warning: MESSAGE" on standard error.
void WarnOnStandardError(const std::string& message);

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
// True once a sound failure has ended the program (its exit status is then 1).
bool SoundFailed();
// True once the sound code has asked the window to close.
bool SoundCloseRequested();

}  // namespace vx
