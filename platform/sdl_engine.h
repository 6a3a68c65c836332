// The sound engine over SDL2_mixer: 16-bit stereo output, samples on a fixed set of mixer
// channels, the music streamed from its file by SDL_mixer's music player.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "port/volumes.h"
#include "sound/engine.h"

namespace vx {

// The names of SDL's playback devices, in its order (the audio subsystem must be up): what a
// driver number from 1 on picks.
std::vector<std::string> ListOutputDevices();

class SdlSoundEngine final : public SoundEngine, public SoundControls {
 public:
  SdlSoundEngine();
  ~SdlSoundEngine() override;
  SdlSoundEngine(const SdlSoundEngine&) = delete;
  SdlSoundEngine& operator=(const SdlSoundEngine&) = delete;

  float GetVersion() override;
  bool SetOutput(std::int32_t output) override;
  bool SetDriver(std::int32_t driver) override;
  bool SetMixer(std::int32_t mixer) override;
  bool Init(std::int32_t mix_rate, std::int32_t max_channels, std::uint32_t flags) override;
  SoundStream* StreamOpenFile(const char* name, std::uint32_t mode,
                              std::int32_t mem_length) override;
  SoundSample* SampleLoad(std::int32_t slot, const char* name, std::uint32_t mode,
                          std::int32_t mem_length) override;
  std::int32_t StreamPlay(std::int32_t channel, SoundStream* stream) override;
  std::int32_t PlaySound(std::int32_t channel, SoundSample* sample) override;
  std::int32_t GetError() override;
  void Close() override;

  // Pauses or resumes the music and every hit sound playing (a sound started while paused waits
  // too); kept for an output opened later.
  void SetPaused(bool paused) override;
  // Music and effects volumes in tenths (0 to 10); kept for an output opened later.
  void SetVolumes(int musicTenths, int effectsTenths) override;
  // The mixer's own state, in words: "music paused=0 volume=128, effects paused=0 volume=128".
  std::string MixerState() const override;

  // True once Init has failed to open any sound output (no device, no driver).
  bool NoOutput() const { return no_output_; }

  // The output device Init opened: its name, or empty for the system's default.
  const std::string& DeviceName() const { return device_name_; }

 private:
  struct Output;
  struct Stream;
  struct Sample;

  bool Fail(std::int32_t code);
  bool CheckStarted();
  bool CheckNotStarted();
  bool CheckLoadArgs(const char* name, std::int32_t mem_length);
  Stream* FindStream(SoundStream* stream) const;
  Sample* FindSample(SoundSample* sample) const;

  void ApplyComforts();

  bool paused_ = false;
  bool no_output_ = false;
  int musicTenths_ = 10, effectsTenths_ = 10;
  std::int32_t driver_ = 0;
  std::int32_t channels_ = 0;
  std::int32_t error_ = kSoundErrNone;
  std::string device_name_;
  std::unique_ptr<Output> output_;  // set while started
  std::vector<std::unique_ptr<Stream>> streams_;
  std::vector<std::unique_ptr<Sample>> samples_;
};

}  // namespace vx
