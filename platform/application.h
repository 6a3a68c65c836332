// The application object: the SDL window and the game host over it, and the message loop over
// SDL's event queue that hands keys, buttons and window events to the comforts and the game and
// idles its frame clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/form.h"
#include "platform/gamepad.h"
#include "port/comforts.h"
#include "sound/engine.h"

namespace vx {

class GameHost;
class SdlBackend;
class SdlSoundEngine;
class TMainForm;

struct ApplicationParts {
  // The program's options and its plain arguments, parsed once.
  const ProgramOptions& Options;
  // argv[0], for the title.
  const char* StartedAs;
  // The engine the game plays through, and the SDL one under it when there is sound (its
  // volumes and pause are the comforts').
  SoundEngine& Engine;
  SdlSoundEngine* Mixer;
  vx::Comforts& Comforts;
  // Shows a sound failure; unset: standard error.
  std::function<void(const std::string&)> ShowWarning;
};

class TApplication {
 public:
  explicit TApplication(const ApplicationParts& parts);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Creates MainForm (its FormCreate runs inside), shows it unless start-up asked to close, and
  // runs the message loop until the window closes. Returns the exit status: 0, or 1 when a
  // sound failure ended the program or no window could be made.
  int Run();

  // Run's stages, also for tests that drive the loop themselves. Start makes the window and runs
  // FormCreate (false when no window could be made); HandleEvents hands every queued event to
  // the window (false once it is closing).
  bool Start();
  bool HandleEvents();
  // One pass of the message loop: the queued events, then one tick of the frame clock. False
  // once the window has closed.
  bool RunOnce();
  // Whether a frame was shown since the last call.
  bool TakeShown();
  // Takes the window down; returns the exit status.
  int Finish();
  // The comforts it hands its input to (the page asks them for the hints).
  const vx::Comforts& TheComforts() const { return parts_.Comforts; }
  vx::Comforts& TheComforts() { return parts_.Comforts; }

 private:
  // The loop of the target: the desktop's waits between frames itself, a browser's is called
  // once per animation frame (main_loop.cpp, web/main_loop.cpp).
  void RunMessageLoop();
  void Dispatch(const void* event);
  void WindowEvent(const void* event);
  void GamePress(const KeyPress& press);

  ApplicationParts parts_;
  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<GameHost> host_;
  Gamepads gamepads_;
  // Where the mouse was on the screen at its last move: a window that moved or switched under a
  // pointer standing still moves nothing in the menu.
  int pointerX_ = -1, pointerY_ = -1;
  bool gamepadsAsked_ = false;  // the gamepad subsystem is started after the first frame
  // What the page was last told of the menu's depth and the mute (-1: nothing yet).
  int toldDepth_ = -1, toldMuted_ = -1;
  std::string toldLanguage_;
};

// Where a frame shows only once the pass that drew it has returned (a browser), the font is made
// at the start of the pass after the first frame instead of inside its flip.
extern const bool kFrameShownAfterPass;

}  // namespace vx
