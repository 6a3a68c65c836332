// Putting the window back, and noting where the player leaves it.
#include "port/window_keeper.h"

#include <algorithm>

#include "game/mainform.h"

namespace vx {
namespace {

// How often a window put back is asked again to go where it was left.
constexpr int kPlaceTries = 3;
// ... while it settles: later moves are the player's.
constexpr std::uint64_t kPlaceMs = 2000;
// Moves and resizes the window system makes while the window first comes up (counted from the
// first frame) are not the player's: they are not remembered.
constexpr std::uint64_t kStartUpMs = 1500;

}  // namespace

TWindowPlacement PlaceOnDisplays(TWindowPlacement p, bool hasPlace,
                                 std::span<const DisplayArea> displays) {
  if (hasPlace) {
    for (const DisplayArea& d : displays) {
      const Rect& b = d.Bounds;
      if (p.Left >= b.X && p.Top >= b.Y && p.Left + p.Width <= b.X + b.Width &&
          p.Top + p.Height <= b.Y + b.Height)
        return p;
    }
  }
  // Centred on the first display, as the window system centres; a size left on a larger display
  // than any now connected shrinks to the first one's free area, so that the window's frame can
  // still be reached.
  p.Left = kCentred;
  p.Top = kCentred;
  if (!displays.empty()) {
    const Rect& u = displays.front().Usable;
    p.Width = std::max(1, std::min(p.Width, u.Width));
    p.Height = std::max(1, std::min(p.Height, u.Height));
  }
  return p;
}

void WindowKeeper::Attach(TMainForm& form, ComfortsWindow& window) {
  window_ = &window;
  const SettingValues& s = settings_.Values();
  TWindowPlacement p;
  p.Width = s.WindowWidth;
  p.Height = s.WindowHeight;
  p.Maximized = s.WindowMaximized;
  p.Left = s.WindowX.value_or(0);
  p.Top = s.WindowY.value_or(0);
  // Where the display it was on is gone (or it never had a place): centred, at its size.
  p = PlaceOnDisplays(p, s.WindowX && s.WindowY, window.Displays());
  // Nothing remembered yet: the window's own first size and place, as without a settings file.
  const bool remembered = s.WindowX || s.WindowY || p.Maximized ||
                          !settings_.AtDefault(&SettingValues::WindowWidth) ||
                          !settings_.AtDefault(&SettingValues::WindowHeight);
  if (!remembered) return;
  if (!s.FullScreen) {
    window.SetPlacement(p);
    if (p.Left != kCentred) placeAgain_ = p;
  } else {
    form.StoredPlacement = p;
    form.PlacementStored = true;
    if (p.Left != kCentred && !p.Maximized) firstWindow_ = p;
  }
}

bool WindowKeeper::PlayersMove(std::uint64_t nowMs) {
  if (shownAt_ == 0 || nowMs < shownAt_ + kStartUpMs) return false;
  touched_ = true;
  return true;
}

bool WindowKeeper::Moved(int left, int top, std::uint64_t nowMs) {
  // The first window after a full-screen start was placed before it had a frame, so the window
  // manager took its place as the frame's: once it has been put there, it is put where it was
  // left. A window manager still settling the window may answer a move with a place of its own:
  // it is asked again, a few times at most.
  if (placeOnMove_ && nowMs > placeUntil_) placeOnMove_.reset();
  if (placeOnMove_) {
    if ((left != placeOnMove_->Left || top != placeOnMove_->Top) && placeTries_ < kPlaceTries) {
      ++placeTries_;
      window_->MoveTo(placeOnMove_->Left, placeOnMove_->Top);
    } else {
      placeOnMove_.reset();
    }
  }
  return PlayersMove(nowMs);
}

bool WindowKeeper::Resized(std::uint64_t nowMs) {
  if (placeOnMove_ && nowMs > placeUntil_) placeOnMove_.reset();
  return PlayersMove(nowMs);
}

void WindowKeeper::DisplaySwitched(bool fullScreen, std::uint64_t nowMs) {
  if (!fullScreen && firstWindow_) {
    placeOnMove_ = firstWindow_;
    placeTries_ = 0;
    placeUntil_ = nowMs + kPlaceMs;
  }
  firstWindow_.reset();
}

void WindowKeeper::Idle(std::uint64_t nowMs) {
  if (window_ == nullptr || window_->Frames() == 0) return;
  if (shownAt_ == 0) shownAt_ = nowMs;
  // A window placed before it was first shown may sit off by its frame (the window manager had
  // not said how thick it is): once it shows, it is put where it was left. One started maximised
  // is, once the player restores it (else each run would creep it down by its title bar).
  if (!placeAgain_) return;
  const TWindowPlacement shown = window_->Placement();
  if (shown.Maximized) return;
  const bool off = shown.Left != placeAgain_->Left || shown.Top != placeAgain_->Top;
  if (off) window_->MoveTo(placeAgain_->Left, placeAgain_->Top);
  // Watched for a while even when it stands right: a window manager still restoring the window
  // may move it by its frame after this look (seen on a loaded machine: 1 px right and down).
  placeOnMove_ = placeAgain_;
  placeTries_ = off ? 1 : 0;
  placeUntil_ = nowMs + kPlaceMs;
  placeAgain_.reset();
}

void WindowKeeper::Remember() {
  if (!touched_ || window_ == nullptr || !window_->Placeable()) return;
  const TWindowPlacement p = window_->Placement();
  settings_.Set(&SettingValues::WindowMaximized, p.Maximized);
  if (p.Maximized) return;
  settings_.Set(&SettingValues::WindowWidth, p.Width);
  settings_.Set(&SettingValues::WindowHeight, p.Height);
  settings_.Set(&SettingValues::WindowX, Position(p.Left));
  settings_.Set(&SettingValues::WindowY, Position(p.Top));
}

}  // namespace vx
