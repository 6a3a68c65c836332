// A sound engine that takes every call and plays nothing, so start-up runs without files or a
// sound card.
#pragma once

#include "sound/engine.h"

namespace vx::test {

class SilentEngine final : public SoundEngine {
 public:
  float GetVersion() override { return kSoundEngineVersion; }
  bool SetOutput(std::int32_t) override { return true; }
  bool SetDriver(std::int32_t) override { return true; }
  bool SetMixer(std::int32_t) override { return true; }
  bool Init(std::int32_t, std::int32_t, std::uint32_t) override { return InitWorks; }
  SoundStream* StreamOpenFile(const char*, std::uint32_t, std::int32_t) override {
    return &stream_;
  }
  SoundSample* SampleLoad(std::int32_t, const char*, std::uint32_t, std::int32_t) override {
    return &sample_;
  }
  std::int32_t StreamPlay(std::int32_t, SoundStream*) override { return 1; }
  std::int32_t PlaySound(std::int32_t, SoundSample*) override { return 0; }
  std::int32_t GetError() override { return InitWorks ? kSoundErrNone : kSoundErrInit; }
  void Close() override {}

  bool InitWorks = true;

 private:
  SoundStream stream_;
  SoundSample sample_;
};

// Puts the silent engine in place for the life of a test.
class SilentSound {
 public:
  SilentSound() {
    ResetSoundState();
    SetSoundEngine(&engine_);
  }
  ~SilentSound() {
    SetSoundEngine(nullptr);
    ResetSoundState();
  }
  SilentEngine& Engine() { return engine_; }

 private:
  SilentEngine engine_;
};

}  // namespace vx::test
