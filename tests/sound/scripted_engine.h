// A sound engine that plays a script instead of sound and writes every call into a shared log,
// beside the boxes and close requests of a recording host, so a test sees their order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sound_steps.h"
#include "sound/engine.h"

namespace vx {

using CallLog = std::vector<std::string>;

class ScriptedEngine final : public SoundEngine {
 public:
  explicit ScriptedEngine(CallLog& log) : log_(log) {}

  // The script. A non-zero *_error makes that call fail with that code; calls on an engine that
  // is not started fail with code 2, as a real one's do.
  float version = 3.4f;
  bool init_ok = true;
  std::int32_t stream_error = 0;
  std::int32_t sample_error = 0;
  std::int32_t music_error = 0;
  std::int32_t music_channel = 16;
  std::int32_t free_channels = 16;

  float GetVersion() override {
    Log("GetVersion");
    return version;
  }
  bool SetOutput(std::int32_t output) override { return Log("SetOutput", output); }
  bool SetDriver(std::int32_t driver) override { return Log("SetDriver", driver); }
  bool SetMixer(std::int32_t mixer) override { return Log("SetMixer", mixer); }
  bool Init(std::int32_t rate, std::int32_t channels, std::uint32_t flags) override {
    Log("Init " + std::to_string(rate) + " " + std::to_string(channels) + " " +
        std::to_string(flags));
    started_ = init_ok;
    return init_ok || Fail(3);
  }
  SoundStream* StreamOpenFile(const char* name, std::uint32_t mode, std::int32_t len) override {
    Log("StreamOpenFile " + std::string(name) + " " + std::to_string(mode) + " " +
        std::to_string(len));
    return Succeeds(stream_error) ? &stream_ : nullptr;
  }
  SoundSample* SampleLoad(std::int32_t slot, const char* name, std::uint32_t mode,
                          std::int32_t len) override {
    Log("SampleLoad " + std::to_string(slot) + " " + std::string(name) + " " +
        std::to_string(mode) + " " + std::to_string(len));
    return Succeeds(sample_error) ? &sample_ : nullptr;
  }
  std::int32_t StreamPlay(std::int32_t channel, SoundStream* stream) override {
    Log("StreamPlay " + std::to_string(channel) + (stream == &stream_ ? " music" : " ?"));
    return Succeeds(music_error) ? music_channel : -1;
  }
  std::int32_t PlaySound(std::int32_t channel, SoundSample* sample) override {
    Log("PlaySound " + std::to_string(channel) + (sample == &sample_ ? " hit" : " ?"));
    if (!Succeeds(0)) return -1;
    if (free_channels == 0) {
      Fail(17);
      return -1;
    }
    return 16 - free_channels--;
  }
  std::int32_t GetError() override {
    Log("GetError");
    return error_;
  }
  void Close() override {
    Log("Close");
    started_ = false;
  }

 private:
  void Log(const std::string& call) { log_.push_back(call); }
  bool Log(const std::string& call, std::int32_t value) {
    Log(call + " " + std::to_string(value));
    return true;
  }
  bool Fail(std::int32_t code) {
    error_ = code;
    return false;
  }
  bool Succeeds(std::int32_t scripted_error) {
    if (!started_) return Fail(2);
    return scripted_error == 0 || Fail(scripted_error);
  }

  CallLog& log_;
  bool started_ = false;
  std::int32_t error_ = 0;
  SoundStream stream_;
  SoundSample sample_;
};

// Writes the boxes and close requests into the same log.
class RecordingHost final : public SoundHost {
 public:
  explicit RecordingHost(CallLog& log) : log_(log) {}
  void ShowWarning(const std::string& message) override { log_.push_back("box: " + message); }
  void RequestClose() override { log_.push_back("close"); }

 private:
  CallLog& log_;
};

}  // namespace vx
