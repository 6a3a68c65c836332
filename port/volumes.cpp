// Volume and mute keys.
#include "port/volumes.h"

#include "port/i18n.h"

namespace vx {

void Volumes::Attach(SoundControls* sound) {
  sound_ = sound;
  Apply();
}

void Volumes::Apply() {
  const SettingValues& s = settings_.Values();
  if (sound_ != nullptr)
    sound_->SetVolumes(s.Muted ? 0 : s.MusicVolume, s.Muted ? 0 : s.EffectsVolume);
}

std::string Volumes::Shown() const {
  if (settings_->Muted) return Tr("Muted");
  // TRANSLATORS: %d is the music's volume in per cent (0 to 100), %% a per cent sign.
  return TrFormat("Volume %d %%", {settings_->MusicVolume * 10});
}

std::string Volumes::Change(int tenths) {
  settings_.Set(&SettingValues::Muted, false);
  settings_.Set(&SettingValues::MusicVolume, settings_->MusicVolume + tenths);
  settings_.Set(&SettingValues::EffectsVolume, settings_->EffectsVolume + tenths);
  Apply();
  return Shown();
}

std::string Volumes::ToggleMute() {
  settings_.Set(&SettingValues::Muted, !settings_->Muted);
  Apply();
  return Shown();
}

}  // namespace vx
