// The SDL window as the drawing surface's display. Frames go through the window surface (on
// X11 plain shared memory), one blit a frame that also converts the frame's pixel format.
#include "platform/sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "assets/embedded.h"
#include "display/modes.h"
#include "platform/process.h"

namespace vx {
namespace {

constexpr int kMaxFramesPerSecond = 60;

Uint32 PixelFormatFor(int bitCount) {
  // 24-bit frames are stored blue, green, red: SDL calls that BGR24.
  return bitCount == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_BGR24;
}

// 5-6-5 to 8-8-8 as the frame surface reads its colours back (SDL's own blit leaves full green
// at 254).
std::vector<Uint32> Make565Table() {
  std::vector<Uint32> table(65536);
  for (Uint32 v = 0; v < 65536; ++v) table[v] = Widen565(static_cast<std::uint16_t>(v));
  return table;
}

bool Is32BitRgb(const SDL_Surface* s) {
  return s->format->format == SDL_PIXELFORMAT_RGB888 ||
         s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

void SetIcon(SDL_Window* window) {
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

SdlBackend::SdlBackend(const std::string& caption) : caption_(caption) {
  window_.reset(SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 640, 480, SDL_WINDOW_HIDDEN));
  if (!window_)
    throw std::runtime_error(std::string("Cannot create the window: ") + SDL_GetError());
  SetIcon(window_.get());
  // The game reads key presses only; no text input events are wanted.
  SDL_StopTextInput();
  SetPacing(0);
  table565_ = Make565Table();
}

void SdlBackend::SyncWindow(const std::string& caption, int cursor, TBorderStyle border) {
  if (caption != caption_) {
    caption_ = caption;
    SDL_SetWindowTitle(window_.get(), caption_.c_str());
  }
  if (cursor != cursor_) {
    cursor_ = cursor;
    SDL_ShowCursor(cursor_ == crNone ? SDL_DISABLE : SDL_ENABLE);
  }
  wantedBorder_ = border;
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
      repaint_ = true;
      break;
    default:
      break;
  }
}

bool SdlBackend::Open(const DisplayRequest& request, int& surfaceWidth, int& surfaceHeight,
                      std::string& error) {
  if (request.FullScreen) {
    if (!OpenFullScreen(request, surfaceWidth, surfaceHeight, error)) return false;
  } else {
    OpenWindowed(request, surfaceWidth, surfaceHeight);
  }
  open_ = true;
  repaint_ = true;
  nextFrame_ = Clock::now();
  return true;
}

bool SdlBackend::OpenFullScreen(const DisplayRequest& request, int& surfaceWidth,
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
  if (SDL_SetWindowDisplayMode(window_.get(), &mode) != 0 ||
      SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN) != 0) {
    error = DisplayModeError(request.Width, request.Height, request.BitCount);
    return false;
  }
  fullScreen_ = true;
  ShowAndRaise();
  // In a larger mode the frame surface is the whole screen: nothing is scaled or centred.
  surfaceWidth = mode.w;
  surfaceHeight = mode.h;
  SetPacing(mode.refresh_rate);
  return true;
}

void SdlBackend::OpenWindowed(const DisplayRequest& request, int& surfaceWidth,
                              int& surfaceHeight) {
  SDL_Window* w = window_.get();
  const bool wasFullScreen = fullScreen_ || !shown_;
  if (fullScreen_) SDL_SetWindowFullscreen(w, 0);
  fullScreen_ = false;
  ApplyBorder(wantedBorder_);
  if (placementPending_) {
    placementPending_ = false;
    SDL_RestoreWindow(w);
    SDL_SetWindowSize(w, placement_.Width, placement_.Height);
    SDL_SetWindowPosition(w, placement_.Left, placement_.Top);
    if (placement_.Maximized) SDL_MaximizeWindow(w);
  } else if (wasFullScreen) {
    // No stored placement (the game started in full screen): the display size asked for, centred.
    SDL_SetWindowSize(w, request.Width, request.Height);
    SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  ShowAndRaise();
  surfaceWidth = request.SurfaceWidth;
  surfaceHeight = request.SurfaceHeight;
  SDL_DisplayMode current{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
  SetPacing(SDL_GetCurrentDisplayMode(display, &current) == 0 ? current.refresh_rate : 0);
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
  wrapper_.reset();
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
  repaint_ = true;
  return true;
}

void SdlBackend::SetPacing(int refreshRate) {
  const int rate =
      refreshRate > 0 ? std::min(refreshRate, kMaxFramesPerSecond) : kMaxFramesPerSecond;
  period_ =
      std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1'000'000'000) / rate);
}

// At most one frame a period, on the monotonic clock; a frame that comes late starts the count
// again instead of letting a burst of frames catch up.
void SdlBackend::WaitForNextFrame() {
  const Clock::time_point now = Clock::now();
  if (now < nextFrame_)
    std::this_thread::sleep_until(nextFrame_);
  else if (now - nextFrame_ > period_)
    nextFrame_ = now;
  nextFrame_ += period_;
}

SDL_Surface* SdlBackend::FrameWrapper(const TSurface& frame) {
  const Uint32 format = PixelFormatFor(frame.BitCount());
  SDL_Surface* w = wrapper_.get();
  if (w == nullptr || w->pixels != frame.Data() || w->w != frame.Width() ||
      w->h != frame.Height() || w->pitch != frame.Pitch() || w->format->format != format) {
    wrapper_.reset(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(frame.Data()),
                                                      frame.Width(), frame.Height(),
                                                      frame.BitCount(), frame.Pitch(), format));
    w = wrapper_.get();
    if (w == nullptr) return nullptr;
    SDL_SetSurfaceBlendMode(w, SDL_BLENDMODE_NONE);
  }
  return w;
}

void SdlBackend::Present(const TSurface& frame) {
  if (!open_ || frame.Empty()) return;
  WaitForNextFrame();
  SDL_Surface* target = SDL_GetWindowSurface(window_.get());
  SDL_Surface* source = FrameWrapper(frame);
  if (target == nullptr || source == nullptr) return;
  if (repaint_ || target != paintedTarget_ || target->w != paintedWidth_ ||
      target->h != paintedHeight_) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    paintedTarget_ = target;
    paintedWidth_ = target->w;
    paintedHeight_ = target->h;
    repaint_ = false;
  }
  // In a window the frame is centred (division toward zero) and clipped, never scaled.
  SDL_Rect place{0, 0, frame.Width(), frame.Height()};
  if (!fullScreen_) {
    place.x = (target->w - frame.Width()) / 2;
    place.y = (target->h - frame.Height()) / 2;
  }
  if (frame.BitCount() == 16 && Is32BitRgb(target))
    Copy565(frame, target, place.x, place.y);
  else
    SDL_BlitSurface(source, nullptr, target, &place);
  SDL_UpdateWindowSurface(window_.get());
  ++presented_;
}

void SdlBackend::Copy565(const TSurface& frame, SDL_Surface* target, int left, int top) {
  const int x0 = std::max(0, -left), x1 = std::min(frame.Width(), target->w - left);
  const int y0 = std::max(0, -top), y1 = std::min(frame.Height(), target->h - top);
  if (x0 >= x1 || y0 >= y1) return;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const Uint32 alpha = target->format->Amask;
  for (int y = y0; y < y1; ++y) {
    const auto* in = reinterpret_cast<const std::uint16_t*>(frame.Row(y));
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                          static_cast<std::ptrdiff_t>(top + y) * target->pitch) +
                left;
    for (int x = x0; x < x1; ++x) out[x] = table565_[in[x]] | alpha;
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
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

}  // namespace vx
