// The drawing surface: the frame surface's life (up, down, lost, restored), the can-draw test
// and the flip, over a display backend (an SDL window, or memory alone when headless).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/canvas.h"
#include "display/geometry.h"
#include "display/surface.h"

namespace vx {

class TDXImageList;

enum TDXDrawOption { doFullScreen };

class TDXDrawOptions {
 public:
  TDXDrawOptions() = default;
  TDXDrawOptions(std::initializer_list<TDXDrawOption> options) {
    for (TDXDrawOption o : options) Include(o);
  }
  bool Contains(TDXDrawOption o) const { return (bits_ >> o) & 1u; }
  void Include(TDXDrawOption o) { bits_ |= 1u << o; }
  void Exclude(TDXDrawOption o) { bits_ &= ~(1u << o); }
  friend bool operator==(const TDXDrawOptions&, const TDXDrawOptions&) = default;

 private:
  unsigned bits_ = 0;
};

struct TDXDrawDisplay {
  int Width = kFieldWidth;
  int Height = kFieldHeight;
  int BitCount = 16;
};

// What the drawing surface asks of the display when it comes up.
struct DisplayRequest {
  bool FullScreen = true;
  int Width = kFieldWidth;  // full-screen mode asked for
  int Height = kFieldHeight;
  int BitCount = 16;                       // the full-screen mode's depth
  int SurfaceWidth = kWindowSurfaceWidth;  // back surface in a window
  int SurfaceHeight = kWindowSurfaceHeight;
};

// "Display mode cannot be changed (WxH Bbit)".
std::string DisplayModeError(int width, int height, int bitCount);

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // Makes the display for the request. On success sets the frame surface's size; on failure
  // sets the message to show and leaves the display down.
  virtual bool Open(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight,
                    std::string& error) = 0;
  virtual void Close() = 0;
  // The display's buffers were lost (another program holds the full-screen display).
  virtual bool Lost() = 0;
  // Tries to get them back; true when that worked.
  virtual bool Restore() = 0;
  // Shows the frame; false when it could not be shown. The caller keeps the pace.
  virtual bool Present(const TSurface& frame) = 0;
  virtual void ShowError(const std::string& message) = 0;
  // The frame surface's depth in a window: the desktop's (16 or 24), whatever depth full screen
  // asks for.
  virtual int WindowBitCount() { return 24; }
};

class TDXDraw {
 public:
  TDXDraw();
  ~TDXDraw();

  TDXDrawOptions Options{doFullScreen};
  TDXDrawDisplay Display;
  int SurfaceWidth = kWindowSurfaceWidth;
  int SurfaceHeight = kWindowSurfaceHeight;
  std::function<void()> OnInitialize;
  std::function<void()> OnFinalize;

  void SetBackend(DisplayBackend* backend) { backend_ = backend; }
  DisplayBackend* Backend() const { return backend_; }
  void SetImageList(TDXImageList* list) { imageList_ = list; }

  // Brings the surface up (taking it down first if it is up); on a display-mode failure the
  // error is shown and the surface stays down.
  void Initialize();
  void Finalize();
  bool Initialized() const { return initialized_; }

  // True when frames can be drawn now; restores lost buffers first.
  bool CanDraw();
  // Presents the frame; true when it was shown.
  bool Flip();
  // Makes the font once a frame has been shown (until then, nothing): the text's glyphs of the
  // size now set, so that the first text written later loads nothing.
  void MakeGlyphs();
  // True: Flip makes the font after presenting. A browser shows a frame only when the pass that
  // drew it has returned; it sets this false and calls MakeGlyphs before each later frame.
  bool GlyphsInFlip = true;
  // The next surface's depth, full screen or not, once (a replay starts at its recorded depth,
  // as the headless runner's full screen does); unset, a window takes the desktop's.
  std::optional<int> NextDepth;
  // The depths the odd and the even display switches give, in place of 24 bits into full screen
  // and the desktop's into a window: a run keeps the desktop's it started on, and a replay takes
  // the recording game's.
  std::optional<std::array<int, 2>> SwitchDepths;
  // True once after each Flip that showed a frame: the message loop then waits for the next.
  bool TakeShown() { return std::exchange(shown_, false); }

  TSurface& Surface() { return surface_; }
  TCanvas& SurfaceCanvas() { return canvas_; }
  void ReleaseSurfaceCanvas() { canvas_.Release(); }

 private:
  DisplayBackend* backend_ = nullptr;
  TDXImageList* imageList_ = nullptr;
  TSurface surface_;
  TCanvas canvas_;
  bool initialized_ = false;
  bool changing_ = false;  // coming up or going down
  bool shown_ = false;     // a Flip showed a frame since TakeShown was last asked
  bool everShown_ = false;
  bool begun_ = false;  // Initialize was called: the calls after are switches
  long long switches_ = 0;
};

}  // namespace vx
