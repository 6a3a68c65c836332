// The engine of --no-sound and `sound = off`: no audio device is ever opened, every call
// succeeds and nothing is heard, so a machine without sound plays without a warning box.
#pragma once

#include "sound/engine.h"

namespace vx {

class NoSoundEngine final : public SoundEngine {
 public:
  float GetVersion() override { return kSoundEngineVersion; }
  bool SetOutput(std::int32_t) override { return true; }
  bool SetDriver(std::int32_t) override { return true; }
  bool SetMixer(std::int32_t) override { return true; }
  bool Init(std::int32_t, std::int32_t, std::uint32_t) override { return true; }
  SoundStream* StreamOpenFile(const char*, std::uint32_t, std::int32_t) override {
    return &stream_;
  }
  SoundSample* SampleLoad(std::int32_t, const char*, std::uint32_t, std::int32_t) override {
    return &sample_;
  }
  std::int32_t StreamPlay(std::int32_t, SoundStream*) override { return 0; }
  std::int32_t PlaySound(std::int32_t, SoundSample*) override { return 0; }
  std::int32_t GetError() override { return kSoundErrNone; }
  void Close() override {}

 private:
  SoundStream stream_;
  SoundSample sample_;
};

}  // namespace vx
