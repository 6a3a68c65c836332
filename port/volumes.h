// Mute and the music and effects volumes, in tenths, kept in the settings and handed to the
// sound engine.
#pragma once

#include <string>

#include "port/settings.h"

namespace vx {

// What the comforts ask of the sound engine; platform/'s SDL_mixer engine answers it.
class SoundControls {
 public:
  virtual ~SoundControls() = default;
  virtual void SetVolumes(int musicTenths, int effectsTenths) = 0;
  virtual void SetPaused(bool paused) = 0;
  // In a few words, for the debug log.
  virtual std::string MixerState() const = 0;
};

class Volumes {
 public:
  explicit Volumes(Settings& settings) : settings_(settings) {}
  // The engine the volumes go to (null without sound); they are applied at once.
  void Attach(SoundControls* sound);
  // Both a tenth quieter (-1) or louder (1); a muted game is unmuted. The message to show.
  std::string Change(int tenths);
  std::string ToggleMute();
  // The settings' volumes and mute to the engine (changed elsewhere: the menu).
  void Apply();

 private:
  std::string Shown() const;
  Settings& settings_;
  SoundControls* sound_ = nullptr;
};

}  // namespace vx
