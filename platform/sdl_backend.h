// The display over the program's one SDL window: full screen on the desktop's own mode (or, when
// asked, a real 640 x 480 mode) or a resizable window, the frame scaled sharp into either.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/dxdraw.h"
#include "display/form.h"
#include "display/scaling.h"
#include "platform/sdl_present.h"
#include "platform/sdl_ptrs.h"
#include "port/window_keeper.h"

namespace vx {

class SdlBackend final : public DisplayBackend, public FormWindow, public ComfortsWindow {
 public:
  // Makes the window, hidden until the surface first comes up, and picks how frames are
  // presented; throws std::runtime_error when SDL cannot make one.
  SdlBackend(const std::string& caption, const ScreenSettings& settings = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Shows the caption and cursor now, and the border style now or when the window next leaves
  // full screen.
  void SyncWindow(const std::string& caption, int cursor, TBorderStyle border) override;
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // Shows the window if the surface has not (its first coming-up failed), so that keys reach it.
  void EnsureShown();
  SDL_Window* Window() const { return window_.get(); }
  // How frames are presented, in words ("the window surface (no GPU)").
  const std::string& PresentPath() const { return presentPath_; }
  // The refresh rate of the display the window is on, in Hz; 0 when unknown.
  int RefreshRate() const;

  bool Open(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight,
            std::string& error) override;
  void Close() override;
  bool Lost() override;
  bool Restore() override;
  bool Present(const TSurface& frame) override;
  // Shows a frame again, not counted as one (a paused game under its messages).
  bool PresentAgain(const TSurface& frame) override;
  // The frames handed to Present so far: the number of the last frame the game drew.
  long long Frames() const override { return frames_; }
  // The message layer drawn over the picture (not owned).
  void SetOverlay(const Overlay* overlay) { presenter_->SetOverlay(overlay); }
  // The pause menu drawn over the picture (not owned).
  void SetMenu(const Menu* menu) { presenter_->SetMenu(menu); }
  // A point of the window (SDL's window coordinates, as mouse events give them) on the picture
  // as last presented, in the picture's pixels; none off the picture or before any.
  std::optional<std::pair<int, int>> ToPicture(int windowX, int windowY) const;
  void SetScaleMode(ScaleMode mode) override;
  // The pointer shows while the menu is open, whatever the game asks of it.
  void MenuOpen(bool open);
  void ShowError(const std::string& message) override;
  int WindowBitCount() override;

  TWindowPlacement GetPlacement() override;
  TWindowPlacement Placement() override { return GetPlacement(); }
  void MoveTo(int left, int top) override;
  bool Placeable() override;
  std::vector<DisplayArea> Displays() override;
  // Told when a request switches between full screen and a window (not at the first opening).
  std::function<void(bool fullScreen)> OnDisplaySwitch;
  void SetPlacement(const TWindowPlacement& placement) override;

 private:
  bool OpenFullScreen(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight,
                      std::string& error);
  bool OpenModeSwitch(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight,
                      std::string& error);
  void OpenWindowed(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight);
  void ApplyBorder(TBorderStyle style);
  void DifferFromFullScreen(const SDL_DisplayMode* mode);
  void ShowAndRaise();
  void ShowFullScreen(int width, int height, bool unscaled, int& surfaceWidth, int& surfaceHeight);
  bool Minimised() const;
  // The display the window is on, as it is now.
  SDL_Rect DisplayBounds() const;
  // After full screen was asked for: where nothing made the window cover the display, a
  // borderless window is placed over it.
  void CoverDisplay();
  // A window no larger than the display's usable area; false when it had to be made smaller.
  bool KeepWithinDisplay();
  static int WatchEvents(void* self, SDL_Event* event);

  WindowPtr window_;
  std::unique_ptr<Presenter> presenter_;
  std::string presentPath_;
  ScreenSettings settings_;
  PresentLayout layout_;
  long long frames_ = 0;
  bool open_ = false;
  bool fullScreen_ = false;
  std::optional<bool> requestedFullScreen_;  // what the last opening asked for
  bool shown_ = false;
  bool covering_ = false;        // full screen by a borderless window of the display's size
  bool displayChanged_ = false;  // the screen changed since full screen was last checked
  int checkedWidth_ = 0, checkedHeight_ = 0;  // the window size last found within the display

  // What the window shows of the form's settings, and the border it is to have in a window.
  std::string caption_;
  int cursor_ = 0;
  bool menuOpen_ = false;
  TBorderStyle border_ = bsSingle;
  TBorderStyle wantedBorder_ = bsSingle;

  bool placementPending_ = false;
  TWindowPlacement placement_;
};

}  // namespace vx
