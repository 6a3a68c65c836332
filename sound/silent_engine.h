// The one sound engine that plays nothing: --no-sound and `sound = off` (no audio device is ever
// opened, nothing fails, so a machine without sound plays without a warning box), the headless
// game (which counts what it is asked), and the stand-in before a program puts its own engine in
// place (which opens no output: InitWorks false).
#pragma once

#include "sound/engine.h"

namespace vx {

class SilentSoundEngine final : public SoundEngine {
 public:
  explicit SilentSoundEngine(bool initWorks = true) : InitWorks(initWorks) {}
  float GetVersion() override { return kSoundEngineVersion; }
  bool SetOutput(std::int32_t) override { return true; }
  bool SetDriver(std::int32_t) override { return true; }
  bool SetMixer(std::int32_t) override { return true; }
  bool Init(std::int32_t, std::int32_t, std::uint32_t) override {
    open_ = InitWorks;
    return InitWorks;
  }
  SoundStream* StreamOpenFile(const char*, std::uint32_t, std::int32_t) override {
    return &stream_;
  }
  SoundSample* SampleLoad(std::int32_t, const char*, std::uint32_t, std::int32_t) override {
    return &sample_;
  }
  std::int32_t StreamPlay(std::int32_t, SoundStream*) override {
    ++musicStarts;
    return open_ ? 16 : -1;
  }
  std::int32_t PlaySound(std::int32_t, SoundSample*) override {
    if (!open_) return -1;
    ++hitPlays;
    return 0;
  }
  std::int32_t GetError() override { return InitWorks ? kSoundErrNone : kSoundErrInit; }
  void Close() override {
    open_ = false;
    ++closes;
  }

  bool InitWorks = true;  // false: the engine fails to start, as with no audio device
  int musicStarts = 0;
  int hitPlays = 0;
  int closes = 0;

 private:
  bool open_ = false;
  SoundStream stream_;
  SoundSample sample_;
};

}  // namespace vx
