// The SDL window as the drawing surface's display: full screen without a mode change, or a
// window, the frame's picture scaled into it by the presenter chosen at start.
#include "platform/sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "assets/embedded.h"
#include "display/geometry.h"
#include "display/modes.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/x11_screen.h"

namespace vx {
namespace {

// The window's client area, with --window or when it first leaves full screen with no stored
// placement: the field's size, in logical pixels (drawn at 2x on a 2x desktop). The back surface
// has a row more, cut off at the bottom.
constexpr int kWindowWidth = kFieldWidth;
constexpr int kWindowHeight = kFieldHeight;

void SetIcon(SDL_Window* window) {
  if (SystemGivesWindowIcon()) return;
  const assets::EmbeddedFile& icon = assets::kIcon;
  if (icon.Data == nullptr || icon.Size == 0) return;
  SDL_RWops* rw = SDL_RWFromConstMem(icon.Data, static_cast<int>(icon.Size));
  if (rw == nullptr) return;
  if (SDL_Surface* surface = SDL_LoadBMP_RW(rw, 1)) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
}

}  // namespace

SdlBackend::SdlBackend(const std::string& caption, const ScreenSettings& settings)
    : settings_(settings), caption_(caption) {
  // A page's canvas keeps the frame's own pixels, whatever the screen's density: the page scales
  // it. With SDL's high-density canvas the frame would fill only its top left corner.
  window_.reset(SDL_CreateWindow(
      caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
      SDL_WINDOW_HIDDEN | (PageIsScreen() ? 0 : SDL_WINDOW_ALLOW_HIGHDPI)));
  if (!window_)
    throw std::runtime_error(std::string("Cannot create the window: ") + SDL_GetError());
  SetIcon(window_.get());
  // The game reads key presses only; no text input events are wanted.
  SDL_StopTextInput();
  // Chosen while the window is hidden: a GL renderer may have to remake it.
  presenter_ = ChoosePresenter(window_.get(), presentPath_);
  layout_.Mode = settings.Mode;
  WatchScreenChanges(window_.get());
  SDL_AddEventWatch(&SdlBackend::WatchEvents, this);
}

SdlBackend::~SdlBackend() {
  SDL_DelEventWatch(&SdlBackend::WatchEvents, this);
}

// Sees every event as it is queued: a change of the screen is noted, and looked at before the
// next frame.
int SdlBackend::WatchEvents(void* self, SDL_Event* event) {
  if (event->type == SDL_DISPLAYEVENT || IsScreenChange(*event))
    static_cast<SdlBackend*>(self)->displayChanged_ = true;
  return 0;
}

// A window has the desktop's format; only full screen takes the depth it asks for.
int SdlBackend::WindowBitCount() {
  SDL_DisplayMode desktop{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) return 24;
  return SDL_BITSPERPIXEL(desktop.format) <= 16 ? 16 : 24;
}

int SdlBackend::RefreshRate() const {
  SDL_DisplayMode current{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  return SDL_GetCurrentDisplayMode(display, &current) == 0 ? current.refresh_rate : 0;
}

void SdlBackend::SyncWindow(const std::string& caption, int cursor, TBorderStyle border) {
  if (caption != caption_) {
    caption_ = caption;
    SDL_SetWindowTitle(window_.get(), caption_.c_str());
  }
  if (cursor != cursor_) {
    cursor_ = cursor;
    SDL_ShowCursor(cursor_ == crNone && !menuOpen_ ? SDL_DISABLE : SDL_ENABLE);
  }
  wantedBorder_ = border;
  // Taken from the hidden window too, though SDL may then wait up to 100 ms for the window
  // manager when it is shown: a window started full screen that kept its border was put back
  // where its frame had been when it later covered a grown screen by itself.
  if (!fullScreen_ && border != border_) ApplyBorder(border);
}

void SdlBackend::ApplyBorder(TBorderStyle style) {
  border_ = style;
  // SDL cannot take away only the maximise button on X11, so a sizeable window keeps it.
  SDL_SetWindowBordered(window_.get(), style == bsNone ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(window_.get(), style == bsSizeable ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      presenter_->Invalidate();
      break;
    default:
      break;
  }
}

bool SdlBackend::Open(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight,
                      std::string& error) {
  // The game's display switch reopens the surface: the player's choice is told where it is made.
  if (requestedFullScreen_ && *requestedFullScreen_ != request.FullScreen && OnDisplaySwitch)
    OnDisplaySwitch(request.FullScreen);
  requestedFullScreen_ = request.FullScreen;
  if (request.FullScreen) {
    const bool opened = settings_.ModeSwitch
                            ? OpenModeSwitch(request, surfaceWidth, surfaceHeight, error)
                            : OpenFullScreen(request, surfaceWidth, surfaceHeight, error);
    if (!opened) return false;
  } else {
    OpenWindowed(request, surfaceWidth, surfaceHeight);
  }
  open_ = true;
  presenter_->Invalidate();
  return true;
}

// Full screen on the desktop's own mode, on the display the window is on: the monitor never
// changes its resolution, and the 640 x 480 frame is scaled into it.
bool SdlBackend::OpenFullScreen(const DisplayRequest& request, int& surfaceWidth,
                                int& surfaceHeight, std::string& error) {
  if (PageIsScreen()) {
    // The canvas keeps the frame's size and the page scales it to fit; the browser's own full
    // screen follows a switch, not the start, which no key asked for.
    if (shown_) FollowDisplaySwitch(true);
    SDL_SetWindowSize(window_.get(), request.Width, request.Height);
    ShowFullScreen(request.Width, request.Height, false, surfaceWidth, surfaceHeight);
    return true;
  }
  DifferFromFullScreen(nullptr);
  if (SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    error = DisplayModeError(request.Width, request.Height, request.BitCount);
    return false;
  }
  ShowFullScreen(request.Width, request.Height, false, surfaceWidth, surfaceHeight);
  CoverDisplay();
  return true;
}

// The original way: a real mode of at least 640 x 480, the frame as large as the mode and shown
// unscaled from the top-left corner.
bool SdlBackend::OpenModeSwitch(const DisplayRequest& request, int& surfaceWidth,
                                int& surfaceHeight, std::string& error) {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  const int count = std::max(0, SDL_GetNumDisplayModes(display));
  std::vector<SDL_DisplayMode> sdlModes(static_cast<std::size_t>(count));
  std::vector<DisplayMode> modes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode& m = sdlModes[static_cast<std::size_t>(i)];
    if (SDL_GetDisplayMode(display, i, &m) == 0)
      modes[static_cast<std::size_t>(i)] = DisplayMode{m.w, m.h, m.refresh_rate};
  }
  // SDL's offscreen driver lists a single 0 x 0 mode: its desktop mode is then the one on offer.
  SDL_DisplayMode desktop{};
  if (std::none_of(modes.begin(), modes.end(), [](const DisplayMode& m) { return m.Width > 0; }) &&
      SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
    sdlModes.assign(1, desktop);
    modes.assign(1, DisplayMode{desktop.w, desktop.h, desktop.refresh_rate});
  }
  const int chosen = ChooseDisplayMode(modes, request.Width, request.Height);
  if (chosen < 0) {
    error = DisplayModeError(request.Width, request.Height, request.BitCount);
    return false;
  }
  SDL_DisplayMode mode = sdlModes[static_cast<std::size_t>(chosen)];
  DifferFromFullScreen(&mode);
  if (SDL_SetWindowDisplayMode(window_.get(), &mode) != 0 ||
      SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN) != 0) {
    error = DisplayModeError(request.Width, request.Height, request.BitCount);
    return false;
  }
  // In a larger mode the frame surface is the whole screen: nothing is scaled or centred.
  ShowFullScreen(mode.w, mode.h, true, surfaceWidth, surfaceHeight);
  CoverDisplay();
  return true;
}

// On its first show in full screen SDL waits up to 100 ms for the window manager to move or
// resize the window. A border-less window that has the full-screen size already (the field's
// own, on a 640 x 480 screen) gives it no change to see, so the hidden window is made a pixel
// smaller first; leaving full screen sets the window's size again. Without a window manager
// nothing would change it either way, and the window keeps the size that covers the screen.
// mode: the real mode it will take, or none for the desktop's own.
void SdlBackend::DifferFromFullScreen(const SDL_DisplayMode* mode) {
  if (shown_ || !FullScreenWindowManager(window_.get())) return;
  const SDL_Rect full = mode == nullptr ? DisplayBounds() : SDL_Rect{0, 0, mode->w, mode->h};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  if (w == full.w && h == full.h && w > 1 && h > 1) SDL_SetWindowSize(window_.get(), w - 1, h - 1);
}

SDL_Rect SdlBackend::DisplayBounds() const {
  SDL_Rect bounds{0, 0, 0, 0};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  SDL_GetDisplayBounds(display, &bounds);
  // SDL keeps the sizes it saw at start; on a single display the screen's own size is now's.
  int width = 0, height = 0;
  if (SDL_GetNumVideoDisplays() == 1 && RealScreenSize(window_.get(), width, height))
    bounds = SDL_Rect{0, 0, width, height};
  return bounds;
}

// Full screen comes from a window manager, which may be missing (a bare X server) or be told an
// old size by SDL (the screen grew since the game started). The window is then placed over the
// display by the game itself, without a border; Alt+Enter gives the display back as ever.
void SdlBackend::CoverDisplay() {
  displayChanged_ = false;
  SDL_Window* w = window_.get();
  ScreenRect real;
  if (!RealWindowRect(w, real)) return;  // not X11: full screen is the system's
  const SDL_Rect bounds = DisplayBounds();
  const ScreenRect display{bounds.x, bounds.y, bounds.w, bounds.h};
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  const bool sdlSizeRight = width == bounds.w && height == bounds.h;
  if (real == display && sdlSizeRight) return;
  // A window manager makes the window full screen in its own time, if SDL asked for the right size.
  if (!covering_ && sdlSizeRight && FullScreenWindowManager(w)) return;
  if ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0) SDL_SetWindowFullscreen(w, 0);
  SDL_SetWindowBordered(w, SDL_FALSE);
  SDL_SetWindowResizable(w, SDL_FALSE);
  SDL_SetWindowPosition(w, bounds.x, bounds.y);
  SDL_SetWindowSize(w, bounds.w, bounds.h);
  SDL_RaiseWindow(w);
  covering_ = true;
  presenter_->Invalidate();
}

// The full-screen window shown, with a frame surface as large as the picture it presents.
void SdlBackend::ShowFullScreen(int width, int height, bool unscaled, int& surfaceWidth,
                                int& surfaceHeight) {
  fullScreen_ = true;
  ShowAndRaise();
  surfaceWidth = width;
  surfaceHeight = height;
  layout_.PictureWidth = width;
  layout_.PictureHeight = height;
  layout_.Unscaled = unscaled;
}

void SdlBackend::OpenWindowed(const DisplayRequest& request, int& surfaceWidth,
                              int& surfaceHeight) {
  SDL_Window* w = window_.get();
  const bool wasFullScreen = fullScreen_ || !shown_;
  if (fullScreen_ && shown_) FollowDisplaySwitch(false);
  if (fullScreen_) SDL_SetWindowFullscreen(w, 0);
  fullScreen_ = false;
  covering_ = false;
  ApplyBorder(wantedBorder_);
  if (placementPending_) {
    placementPending_ = false;
    SDL_RestoreWindow(w);
    SDL_SetWindowSize(w, placement_.Width, placement_.Height);
    SDL_SetWindowPosition(w, placement_.Left, placement_.Top);
    if (placement_.Maximized) SDL_MaximizeWindow(w);
  } else if (wasFullScreen) {
    // No stored placement (the game started in full screen): the field's size, centred.
    SDL_SetWindowSize(w, kWindowWidth, kWindowHeight);
    SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  ShowAndRaise();
  surfaceWidth = request.SurfaceWidth;
  surfaceHeight = request.SurfaceHeight;
  // The picture is the surface's top-left field: a window's last row was always cut off.
  layout_.PictureWidth = std::min(kFieldWidth, surfaceWidth);
  layout_.PictureHeight = std::min(kFieldHeight, surfaceHeight);
  layout_.Unscaled = false;
}

void SdlBackend::EnsureShown() {
  if (!shown_) ShowAndRaise();
}

void SdlBackend::ShowAndRaise() {
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  shown_ = true;
}

void SdlBackend::Close() {
  open_ = false;
}

bool SdlBackend::Minimised() const {
  return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// A full-screen window gives the display back when it loses the focus (SDL minimises it); its
// frames are turned away until it is restored.
bool SdlBackend::Lost() {
  return open_ && fullScreen_ && Minimised();
}

bool SdlBackend::Restore() {
  if (!open_ || (fullScreen_ && Minimised())) return false;
  presenter_->Invalidate();
  return true;
}

bool SdlBackend::Present(const TSurface& frame) {
  ++frames_;
  if (!open_ || frame.Empty()) return false;
  if (displayChanged_) {
    checkedWidth_ = checkedHeight_ = 0;
    displayChanged_ = false;
    if (fullScreen_) CoverDisplay();
  }
  // A window larger than the display would only cost memory and time for what cannot be seen.
  if (!fullScreen_ && !KeepWithinDisplay()) return false;
  return presenter_->Present(frame, layout_);
}

bool SdlBackend::KeepWithinDisplay() {
  SDL_Window* w = window_.get();
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  if (width == checkedWidth_ && height == checkedHeight_) return true;
  // The usable area (less panels) as SDL gives it, unless SDL still holds an older screen size.
  SDL_Rect area = DisplayBounds();
  const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
  SDL_Rect known{0, 0, 0, 0}, usable{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(display, &known) == 0 && known.w == area.w && known.h == area.h &&
      SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0)
    area = usable;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right);
  // Never below the window's first size, even on a screen too small for it and its border.
  const int maxWidth = std::max(kWindowWidth, area.w - left - right);
  const int maxHeight = std::max(kWindowHeight, area.h - top - bottom);
  if (width <= maxWidth && height <= maxHeight) {
    checkedWidth_ = width;
    checkedHeight_ = height;
    return true;
  }
  SDL_SetWindowSize(w, std::min(width, maxWidth), std::min(height, maxHeight));
  presenter_->Invalidate();
  return false;
}

std::optional<std::pair<int, int>> SdlBackend::ToPicture(int windowX, int windowY) const {
  const Rect& place = presenter_->Placed();
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  if (place.Width <= 0 || place.Height <= 0 || width <= 0 || height <= 0) return std::nullopt;
  // The output may have more pixels than the window has points (a high-density screen).
  const long long outX = static_cast<long long>(windowX) * presenter_->OutputWidth() / width;
  const long long outY = static_cast<long long>(windowY) * presenter_->OutputHeight() / height;
  const auto inside = [](long long out, int origin, int size, int picture) {
    return static_cast<int>((out - origin) * picture / size);
  };
  // Off the picture too (a bar beside it): such a point lies off the menu's panel.
  return std::pair{inside(outX, place.X, place.Width, layout_.PictureWidth),
                   inside(outY, place.Y, place.Height, layout_.PictureHeight)};
}

void SdlBackend::MenuOpen(bool open) {
  if (open == menuOpen_) return;
  menuOpen_ = open;
  SDL_ShowCursor(cursor_ == crNone && !menuOpen_ ? SDL_DISABLE : SDL_ENABLE);
}

void SdlBackend::SetScaleMode(ScaleMode mode) {
  settings_.Mode = mode;
  layout_.Mode = mode;
  presenter_->Invalidate();
}

bool SdlBackend::PresentAgain(const TSurface& frame) {
  if (!open_ || Lost()) return false;
  // A frame kept from before a display switch may be smaller than what is now shown.
  if (frame.Width() < layout_.PictureWidth || frame.Height() < layout_.PictureHeight) return false;
  return presenter_->Present(frame, layout_);
}

void SdlBackend::ShowError(const std::string& message) {
  SDL_Window* parent = shown_ && !fullScreen_ ? window_.get() : nullptr;
  bool shown = false;
  // Like the warning box, a close signal ends it.
  RunBoxEndedByCloseSignals([&] {
    shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ApplicationTitle().c_str(),
                                     message.c_str(), parent) == 0;
  });
  if (!shown) std::fprintf(stderr, "%s\n", message.c_str());
}

TWindowPlacement SdlBackend::GetPlacement() {
  TWindowPlacement p;
  SDL_GetWindowPosition(window_.get(), &p.Left, &p.Top);
  SDL_GetWindowSize(window_.get(), &p.Width, &p.Height);
  p.Maximized = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED) != 0;
  return p;
}

void SdlBackend::SetPlacement(const TWindowPlacement& placement) {
  placement_ = placement;
  placementPending_ = true;
}

static_assert(kCentred == static_cast<int>(SDL_WINDOWPOS_CENTERED));

void SdlBackend::MoveTo(int left, int top) {
  SDL_SetWindowPosition(window_.get(), left, top);
}

bool SdlBackend::Placeable() {
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  return !fullScreen_ &&
         (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

std::vector<DisplayArea> SdlBackend::Displays() {
  std::vector<DisplayArea> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds, usable;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    displays.push_back(
        {{bounds.x, bounds.y, bounds.w, bounds.h}, {usable.x, usable.y, usable.w, usable.h}});
  }
  return displays;
}

}  // namespace vx
