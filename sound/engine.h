// Our sound engine: the few operations the game makes on it, the error codes it reports, and the
// switch that puts the program's engine (or a test's) in place.
#pragma once

#include <cstdint>

namespace vx {

// Handles the engine gives out. The engine owns what they point to and drops it on Close; a
// handle kept after that is only ever handed back to the engine, which no longer knows it.
struct SoundStream {
  virtual ~SoundStream() = default;
};
struct SoundSample {
  virtual ~SoundSample() = default;
};

// Error codes, numbered as the error-text table (SoundErrorText) reads them.
inline constexpr std::int32_t kSoundErrNone = 0;
inline constexpr std::int32_t kSoundErrBusy = 1;           // setting changed after Init
inline constexpr std::int32_t kSoundErrUninitialized = 2;  // call before Init or after Close
inline constexpr std::int32_t kSoundErrInit = 3;           // no audio device could be opened
inline constexpr std::int32_t kSoundErrPlay = 5;           // the mixer refused to play
inline constexpr std::int32_t kSoundErrFileNotFound = 9;   // no file of that name
inline constexpr std::int32_t kSoundErrFormat = 10;        // not a format we decode
inline constexpr std::int32_t kSoundErrFileLoad = 11;      // corrupt, empty or not a file
inline constexpr std::int32_t kSoundErrMemory = 12;        // out of memory while loading
inline constexpr std::int32_t kSoundErrInvalidParam = 14;  // bad argument or unknown handle
inline constexpr std::int32_t kSoundErrChannelAlloc = 17;  // every channel busy

// The numbers the game passes, and what they mean to our engine.
//
// Output (SetOutput): 2 is SDL's audio output, through whichever driver SDL picks (or the one
// SDL_AUDIODRIVER names). It is our only output, so every value selects it.
inline constexpr std::int32_t kSoundOutputSdl = 2;
// Mixer (SetMixer): 4 is SDL_mixer's software mixer, 16-bit signed stereo. It is our only
// mixer, so every value selects it.
inline constexpr std::int32_t kSoundMixerSoftware = 4;
// Driver (SetDriver): 0 is the system's default output; N >= 1 the N-th device of SDL's list of
// playback devices, and a number past the list the default again (ChooseOutputDevice). The game
// passes its 16-bit index widened without sign.
//
// Mode bits (StreamOpenFile, SampleLoad): only kSoundModeLoop is looked at; the sample format
// comes from the file itself and is converted to the output format. The game's stream mode 43
// (0x2B) holds the loop bit, so the music repeats without end; its other bits (0x01, 0x08,
// 0x20) are accepted and change nothing. The sample mode 8192 (0x2000) has no loop bit: each
// play of the hit sound runs once to its end.
inline constexpr std::uint32_t kSoundModeLoop = 0x02;
// Slot and channel -1: the engine picks a free one.
inline constexpr std::int32_t kSoundFreeSlot = -1;

// The engine reports this version; the game needs 3.4 or above.
inline constexpr float kSoundEngineVersion = 3.4f;

class SoundEngine {
 public:
  virtual ~SoundEngine() = default;

  // The engine's version number.
  virtual float GetVersion() = 0;
  // Settings, each allowed only before Init (kSoundErrBusy after it); true when taken.
  virtual bool SetOutput(std::int32_t output) = 0;
  virtual bool SetDriver(std::int32_t driver) = 0;
  virtual bool SetMixer(std::int32_t mixer) = 0;
  // Opens the output at mix_rate Hz with max_channels channels for samples; flags must be 0.
  virtual bool Init(std::int32_t mix_rate, std::int32_t max_channels, std::uint32_t flags) = 0;
  // A stream read from the named file as it plays; silent until StreamPlay. Only files on disk:
  // mem_length must be 0. Null on failure.
  virtual SoundStream* StreamOpenFile(const char* name, std::uint32_t mode,
                                      std::int32_t mem_length) = 0;
  // A sample decoded whole from the named file, once. slot must be kSoundFreeSlot; mem_length 0.
  // Null on failure.
  virtual SoundSample* SampleLoad(std::int32_t slot, const char* name, std::uint32_t mode,
                                  std::int32_t mem_length) = 0;
  // Starts the stream; returns its channel, negative on failure. The music has a channel of its
  // own, numbered max_channels (one after the sample channels); pass it or kSoundFreeSlot.
  virtual std::int32_t StreamPlay(std::int32_t channel, SoundStream* stream) = 0;
  // Plays the sample on the given channel, or on a free one for kSoundFreeSlot; returns the
  // channel, negative on failure (kSoundErrChannelAlloc when every channel is busy).
  virtual std::int32_t PlaySound(std::int32_t channel, SoundSample* sample) = 0;
  // The code of the last failure, kept across Close.
  virtual std::int32_t GetError() = 0;
  // Stops every sound, drops every handle and closes the output. Harmless when not started.
  virtual void Close() = 0;
};

}  // namespace vx
