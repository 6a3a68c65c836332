// The window's place between runs: put back where the player left it, while that still lies on a
// display, and remembered when the player moves or resizes it. Window managers move a window
// that was placed before it had a frame, so the place is asked for again once it shows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "display/form.h"
#include "display/scaling.h"
#include "display/surface.h"
#include "port/settings.h"

namespace vx {

class TMainForm;

struct DisplayArea {
  Rect Bounds;  // the whole display
  Rect Usable;  // less the desktop's panels
};

// Centred, as the window system centres a window.
inline constexpr int kCentred = 0x2FFF0000;

// What the window system does for the comforts; platform/ answers it over the SDL window.
class ComfortsWindow {
 public:
  virtual ~ComfortsWindow() = default;
  // Frames shown so far.
  virtual long long Frames() const = 0;
  virtual TWindowPlacement Placement() = 0;
  // Before the window is first shown, or for its next leaving of full screen.
  virtual void SetPlacement(const TWindowPlacement& placement) = 0;
  virtual void MoveTo(int left, int top) = 0;
  // A window the player can see and place: not full screen, minimised or hidden.
  virtual bool Placeable() = 0;
  virtual std::vector<DisplayArea> Displays() = 0;
  // Shows a frame again, not counted as one (a paused game under its messages).
  virtual bool PresentAgain(const TSurface& frame) = 0;
  // How the picture is scaled into the window, changed while the game runs.
  virtual void SetScaleMode(ScaleMode mode) = 0;
};

// Where a remembered window goes back: where it was, while that still lies wholly on one of the
// displays; else centred (kCentred), no larger than the first display's usable area.
TWindowPlacement PlaceOnDisplays(TWindowPlacement p, bool hasPlace,
                                 std::span<const DisplayArea> displays);

class WindowKeeper {
 public:
  explicit WindowKeeper(Settings& settings) : settings_(settings) {}
  // The window and the game, once made: the remembered place goes to the window, or to the
  // form for a full-screen start's first window.
  void Attach(TMainForm& form, ComfortsWindow& window);
  // The window system moved or resized the window; true when it was the player (to be saved).
  bool Moved(int left, int top, std::uint64_t nowMs);
  bool Resized(std::uint64_t nowMs);
  // Full screen or a window, as the display switch left it.
  void DisplaySwitched(bool fullScreen, std::uint64_t nowMs);
  // Once a pass: a window placed before it showed is put where it was left.
  void Idle(std::uint64_t nowMs);
  // The window's place and size into the settings, if the player touched them (a maximised
  // window keeps its normal size).
  void Remember();

 private:
  bool PlayersMove(std::uint64_t nowMs);
  Settings& settings_;
  ComfortsWindow* window_ = nullptr;
  bool touched_ = false;       // the player moved or resized the window
  std::uint64_t shownAt_ = 0;  // when the first frame was shown
  std::optional<TWindowPlacement> placeAgain_;
  std::optional<TWindowPlacement> firstWindow_;  // a full-screen start's remembered window
  std::optional<TWindowPlacement> placeOnMove_;  // put there at the window's next moves
  int placeTries_ = 0;
  std::uint64_t placeUntil_ = 0;
};

}  // namespace vx
