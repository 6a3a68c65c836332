// The display over the program's one SDL window: full screen in a chosen mode or a window with
// the frame drawn centred, presented through the window surface and paced to the display.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "display/dxdraw.h"
#include "display/form.h"
#include "platform/sdl_ptrs.h"

namespace vx {

class SdlBackend final : public DisplayBackend, public FormWindow {
 public:
  // Makes the window, hidden until the surface first comes up; throws std::runtime_error when
  // SDL cannot make one.
  explicit SdlBackend(const std::string& caption);
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Shows the caption and cursor now, and the border style now or when the window next leaves
  // full screen.
  void SyncWindow(const std::string& caption, int cursor, TBorderStyle border) override;
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // Shows the window if the surface has not (its first coming-up failed), so that keys reach it.
  void EnsureShown();
  long PresentCount() const { return presented_; }
  SDL_Window* Window() const { return window_.get(); }

  bool Open(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight,
            std::string& error) override;
  void Close() override;
  bool Lost() override;
  bool Restore() override;
  void Present(const TSurface& frame) override;
  void ShowError(const std::string& message) override;

  TWindowPlacement GetPlacement() override;
  void SetPlacement(const TWindowPlacement& placement) override;

 private:
  using Clock = std::chrono::steady_clock;

  bool OpenFullScreen(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight,
                      std::string& error);
  void OpenWindowed(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight);
  void ApplyBorder(TBorderStyle style);
  void ShowAndRaise();
  void SetPacing(int refreshRate);
  void WaitForNextFrame();
  SDL_Surface* FrameWrapper(const TSurface& frame);
  void Copy565(const TSurface& frame, SDL_Surface* target, int left, int top);
  bool Minimised() const;

  WindowPtr window_;
  SurfacePtr wrapper_;  // the frame's pixels, as SDL sees them
  bool open_ = false;
  bool fullScreen_ = false;
  bool shown_ = false;
  long presented_ = 0;

  // What the window shows of the form's settings, and the border it is to have in a window.
  std::string caption_;
  int cursor_ = 0;
  TBorderStyle border_ = bsSingle;
  TBorderStyle wantedBorder_ = bsSingle;

  bool placementPending_ = false;
  TWindowPlacement placement_;

  // The black around a centred frame is painted when the window's surface changes.
  SDL_Surface* paintedTarget_ = nullptr;
  int paintedWidth_ = 0, paintedHeight_ = 0;
  bool repaint_ = true;
  std::vector<Uint32> table565_;  // 5-6-5 pixel to 0x00RRGGBB

  Clock::duration period_{};
  Clock::time_point nextFrame_{};
};

}  // namespace vx
