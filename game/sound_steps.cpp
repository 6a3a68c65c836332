// The game's use of the sound engine: start-up, the music, the hit sound, the shutdown and the
// failure steps that end the program.
#include "game/sound_steps.h"

#include <iostream>
#include <optional>

#include "game/state.h"
#include "sound/engine.h"
#include "sound/error_text.h"
#include "sound/silent_engine.h"
#include "sound/sound_files.h"

namespace vx {
namespace {

constexpr float kRequiredVersion = 3.4f;
constexpr const char* kMusicFile = "loopall.mp3";
constexpr const char* kHitFile = "METSIT_1.WAV";
constexpr std::uint32_t kMusicMode = 43;  // holds kSoundModeLoop: the music repeats
constexpr std::uint32_t kHitMode = 8192;
constexpr std::int32_t kMixRate = 44100;
constexpr std::int32_t kSoftwareChannels = 16;
constexpr const char* kInitFailedMessage = "Nepodarilo se zinicializovat zvukovy engine!";
constexpr const char* kEngineMessagePrefix = "zvukovy engine: ";

SoundHost* g_host = nullptr;
SoundEngine* g_engine = nullptr;  // null: no engine yet
bool g_failed = false;
bool g_close_requested = false;

void RequestClose() {
  g_close_requested = true;
  if (g_host != nullptr) g_host->RequestClose();
}

void ShowWarning(const std::string& message) {
  if (g_host != nullptr)
    g_host->ShowWarning(message);
  else
    WarnOnStandardError(message);
}

// The same wherever a failure is met: close the engine, then build the message (the engine's
// error code is asked for after the close), show it, and ask the window to close.
void RunFailureSteps(std::optional<std::string> fixed_message) {
  SoundEngine& engine = CurrentSoundEngine();
  engine.Close();
  const std::string message =
      fixed_message ? *fixed_message : kEngineMessagePrefix + SoundErrorText(engine.GetError());
  g_failed = true;
  ShowWarning(message);
  RequestClose();
}

}  // namespace

void WarnOnStandardError(const std::string& message) {
  std::cerr << "Warning: " << message << std::endl;
}

SoundEngine& CurrentSoundEngine() {
  // Stands in until the program puts its engine in place: no output can be opened.
  static SilentSoundEngine no_engine(false);
  return g_engine != nullptr ? *g_engine : no_engine;
}

void SetSoundEngine(SoundEngine* engine) {
  g_engine = engine;
}

void SetSoundHost(SoundHost* host) {
  g_host = host;
}

void ResetSoundState() {
  g_failed = false;
  g_close_requested = false;
}

bool SoundFailed() {
  return g_failed;
}
bool SoundCloseRequested() {
  return g_close_requested;
}

void StartSound(std::uint16_t DriverIndex) {
  SoundEngine& engine = CurrentSoundEngine();
  // Too old an engine ends the program without a box; a version that is not a number counts as
  // too old.
  if (!(engine.GetVersion() >= kRequiredVersion)) {
    g_failed = true;
    RequestClose();
  }
  engine.SetOutput(kSoundOutputSdl);
  engine.SetDriver(static_cast<std::int32_t>(static_cast<std::uint32_t>(DriverIndex)));
  engine.SetMixer(kSoundMixerSoftware);
  if (!engine.Init(kMixRate, kSoftwareChannels, 0)) RunFailureSteps(kInitFailedMessage);

  MusicStream = engine.StreamOpenFile(FindSoundFile(kMusicFile).c_str(), kMusicMode, 0);
  if (MusicStream == nullptr) RunFailureSteps(std::nullopt);

  HitSample = engine.SampleLoad(kSoundFreeSlot, FindSoundFile(kHitFile).c_str(), kHitMode, 0);
  if (HitSample == nullptr) RunFailureSteps(std::nullopt);
}

void StartMusic() {
  MusicChannel = CurrentSoundEngine().StreamPlay(kSoundFreeSlot, MusicStream);
  if (MusicChannel < 0) RunFailureSteps(std::nullopt);
}

void PlayHitSound() {
  CurrentSoundEngine().PlaySound(kSoundFreeSlot, HitSample);
}

void ShutDownSound() {
  CurrentSoundEngine().Close();
}

}  // namespace vx
