// What a player expects of a port beyond the game itself: settings that last between runs,
// pause, mute and volume, remapped keys and buttons, screenshots and the messages that say so.
// The game's own keys still go through its key handler; the message loop asks this first.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "display/cmdline.h"
#include "display/surface.h"
#include "platform/bindings.h"
#include "platform/overlay.h"
#include "platform/sdl_backend.h"
#include "port/settings_file.h"

namespace vx {

class SdlSoundEngine;
class TMainForm;

struct DisplayArea {
  SDL_Rect Bounds{};  // the whole display
  SDL_Rect Usable{};  // less the desktop's panels
};

// Where a remembered window goes back: where it was, while that still lies wholly on one of the
// displays; else centred (SDL_WINDOWPOS_CENTERED), no larger than the first display's usable
// area.
TWindowPlacement PlaceOnDisplays(TWindowPlacement p, bool hasPlace,
                                 std::span<const DisplayArea> displays);

class Comforts {
 public:
  // Reads the settings file; the command line's options override it for this run only.
  explicit Comforts(const ProgramOptions& options);

  SettingsFile& Settings() { return settings_; }
  ScreenSettings Screen() const;
  bool StartInWindow() const { return !settings_.GetBool("fullscreen"); }
  // False for --no-sound and `sound = off`: no sound engine is started at all.
  bool SoundOn() const { return settings_.GetBool("sound"); }
  // The audio output as a plain argument would give it, when none was given; empty for 0.
  std::string OutputArgument() const;
  // The random seed to start with: one already fixed, or with VONDRELIX_DEBUG=1 the clock's,
  // chosen here so that it can be told; else none (the game seeds from the clock itself).
  std::optional<std::uint32_t> Seed() const { return seed_; }

  // The engine whose pause and volumes the keys change (null without sound).
  void SetEngine(SdlSoundEngine* engine) { engine_ = engine; }
  // The window and the game, once made: the volumes, the window's remembered place.
  void Attach(TMainForm* form, SdlBackend* backend);

  // A key or a button: the game's key press to hand on, if it is one of the game's. A key held
  // down repeats the game's keys and the volume keys; pause, mute and screenshot act once.
  std::optional<KeyPress> KeyDown(SDL_Keycode key, std::uint16_t sdlModifiers, bool repeat = false);
  std::optional<KeyPress> ButtonDown(std::uint8_t button);
  // An action pressed through ActionEventType (touch controls).
  std::optional<KeyPress> ActionDown(Action action) { return Do(action, 0); }
  // A press of the gamepad's stick: none while paused.
  std::optional<KeyPress> StickPress(const KeyPress& press) const;
  void WindowEvent(const SDL_WindowEvent& event);
  void FocusChanged(bool active);

  // While paused the frame clock does not tick.
  bool Paused() const { return paused_; }
  // Once a pass of the message loop: a paused picture and its messages kept on the screen, and
  // the settings written once a change has settled.
  void Idle();
  // The window is closing: its place and state are remembered.
  void Quit();

 private:
  std::optional<KeyPress> Do(Action action, TShiftState shift);
  void SetPaused(bool paused);
  void ChangeVolume(int tenths);
  void ToggleMute();
  void Screenshot();
  void ApplyVolumes();
  void RememberWindow();
  void SaveSoon();
  void Debug(const std::string& what) const;
  const TSurface& ShownFrame() const;

  SettingsFile settings_;
  Bindings bindings_;
  Overlay overlay_;
  SdlSoundEngine* engine_ = nullptr;
  TMainForm* form_ = nullptr;
  SdlBackend* backend_ = nullptr;
  bool paused_ = false;
  bool pausedByFocus_ = false;
  TSurface held_;  // the frame shown when the game was paused
  bool repaint_ = false;
  bool fading_ = false;
  bool windowTouched_ = false;  // the player moved or resized the window
  bool fullScreen_ = true;
  std::uint64_t shownAt_ = 0;  // when the first frame was shown
  std::optional<TWindowPlacement> placeAgain_;
  std::optional<TWindowPlacement> firstWindow_;  // a full-screen start's remembered window
  std::optional<TWindowPlacement> placeOnMove_;  // put there at the window's next moves
  int placeTries_ = 0;
  std::uint64_t placeUntil_ = 0;
  std::uint64_t saveAt_ = 0;  // 0: nothing waiting
  bool debug_ = false;
  std::optional<std::uint32_t> seed_;
};

}  // namespace vx
