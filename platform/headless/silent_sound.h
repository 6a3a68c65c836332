// A sound engine that plays nothing and succeeds at everything, counting what it is asked:
// the headless game runs the real sound calls against it.
#pragma once

#include "game/sound_steps.h"
#include "sound/engine.h"

namespace vx {

class SilentSoundEngine : public SoundEngine {
 public:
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

// Puts a silent engine in place for the life of a test, with the sound state as at start.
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
  SilentSound(const SilentSound&) = delete;
  SilentSound& operator=(const SilentSound&) = delete;
  SilentSoundEngine& Engine() { return engine_; }

 private:
  SilentSoundEngine engine_;
};

}  // namespace vx
