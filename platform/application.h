// The application object: the main window's creation, and the message loop over SDL's event
// queue that hands keys and window events to the window and idles the frame clock.
#pragma once

#include <cstdint>
#include <memory>

#include "display/form.h"
#include "platform/gamepad.h"

namespace vx {

class SdlBackend;
class TMainForm;

// An SDL key (keycode and modifier state) as the window's key event sees it: false for keys the
// game has no virtual-key code for.
bool TranslateKey(std::int32_t sdlKeycode, std::uint16_t sdlModifiers, std::uint16_t& key,
                  TShiftState& shift);

class TApplication {
 public:
  // Takes the title and the arguments from argv.
  TApplication(int argc, char** argv);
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

 private:
  void RunMessageLoop();
  void Dispatch(const void* event);
  void SetActive(bool active);
  void CloseMainForm();

  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<TMainForm> form_;
  Gamepads gamepads_;
  bool active_ = false;
};

}  // namespace vx
