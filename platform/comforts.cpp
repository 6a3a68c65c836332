// Settings, pause, sound keys, screenshots and their messages, between the message loop and the
// game's own key handler.
#include "platform/comforts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "game/mainform.h"
#include "game/state.h"
#include "port/settings.h"
#include "port/screenshot.h"
#include "platform/sdl_engine.h"

namespace vx {
namespace {

// A path as UTF-8 text, whatever the system's own encoding of it.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// How often a window put back is asked again to go where it was left.
constexpr int kPlaceTries = 3;
// ... while it settles: later moves are the player's.
constexpr std::uint64_t kPlaceMs = 2000;
// A resize or move is written once it has stood still this long.
constexpr std::uint64_t kSettleMs = 500;
// Moves and resizes the window system makes while the window first comes up (counted from the
// first frame) are not the player's: they are not remembered.
constexpr std::uint64_t kStartUpMs = 1500;

std::vector<DisplayArea> ConnectedDisplays() {
  std::vector<DisplayArea> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    DisplayArea d;
    if (SDL_GetDisplayBounds(i, &d.Bounds) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &d.Usable) != 0) d.Usable = d.Bounds;
    displays.push_back(d);
  }
  return displays;
}

}  // namespace

TWindowPlacement PlaceOnDisplays(TWindowPlacement p, bool hasPlace,
                                 std::span<const DisplayArea> displays) {
  if (hasPlace) {
    for (const DisplayArea& d : displays) {
      const SDL_Rect& b = d.Bounds;
      if (p.Left >= b.x && p.Top >= b.y && p.Left + p.Width <= b.x + b.w &&
          p.Top + p.Height <= b.y + b.h)
        return p;
    }
  }
  // Centred on the first display, as SDL centres; a size left on a larger display than any now
  // connected shrinks to the first one's free area, so that the window's frame can still be
  // reached.
  p.Left = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  p.Top = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  if (!displays.empty()) {
    const SDL_Rect& u = displays.front().Usable;
    p.Width = std::max(1, std::min(p.Width, u.w));
    p.Height = std::max(1, std::min(p.Height, u.h));
  }
  return p;
}

Comforts::Comforts(const ProgramOptions& options)
    : settings_(GameSettingsTable(), KeyNameKnown, ButtonNameKnown) {
  settings_.Load(GameSettingsPath(), std::cerr);
  if (options.Window) settings_.Override("fullscreen", "off");
  if (options.IntegerScale) settings_.Override("integer_scale", "on");
  if (options.ModeSwitch) settings_.Override("mode_switch", "on");
  if (options.NoSound) settings_.Override("sound", "off");
  bindings_.Load(settings_);
  const char* debug = std::getenv("VONDRELIX_DEBUG");
  debug_ = debug != nullptr && *debug == '1';
  // The seed the clock gives, chosen here so that it can be told: a screenshot's frame can then
  // be made again by the headless runner.
  seed_ = FixedSeed;
  if (debug_ && !seed_) {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    seed_ = static_cast<std::uint32_t>(duration_cast<milliseconds>(now).count() % 86'400'000);
  }
}

ScreenSettings Comforts::Screen() const {
  ScreenSettings screen;
  screen.Mode = settings_.GetBool("integer_scale") ? ScaleMode::Integer : ScaleMode::Fit;
  screen.ModeSwitch = settings_.GetBool("mode_switch");
  return screen;
}

std::string Comforts::OutputArgument() const {
  const int output = settings_.GetNumber("audio_output");
  return output != 0 ? std::to_string(output) : std::string();
}

void Comforts::Attach(TMainForm* form, SdlBackend* backend) {
  form_ = form;
  backend_ = backend;
  backend_->SetOverlay(&overlay_);
  ApplyVolumes();
  TWindowPlacement p;
  p.Width = settings_.GetNumber("window_width");
  p.Height = settings_.GetNumber("window_height");
  p.Maximized = settings_.GetBool("window_maximized");
  const std::optional<int> x = settings_.GetPosition("window_x");
  const std::optional<int> y = settings_.GetPosition("window_y");
  p.Left = x.value_or(0);
  p.Top = y.value_or(0);
  // Where the display it was on is gone (or it never had a place): centred, at its size.
  p = PlaceOnDisplays(p, x && y, ConnectedDisplays());
  fullScreen_ = !StartInWindow();
  // Nothing remembered yet: the window's own first size and place, as without a settings file.
  const bool remembered = x || y || p.Maximized || settings_.Get("window_width") != "640" ||
                          settings_.Get("window_height") != "480";
  if (!remembered) return;
  if (StartInWindow()) {
    backend_->SetPlacement(p);
    if (p.Left != static_cast<int>(SDL_WINDOWPOS_CENTERED)) placeAgain_ = p;
  } else {
    form_->StoredPlacement = p;
    form_->PlacementStored = true;
    if (p.Left != static_cast<int>(SDL_WINDOWPOS_CENTERED) && !p.Maximized) firstWindow_ = p;
  }
}

std::optional<KeyPress> Comforts::KeyDown(SDL_Keycode key, std::uint16_t sdlModifiers,
                                          bool repeat) {
  const std::optional<Action> action = bindings_.ForKey(key, sdlModifiers);
  if (!action) return std::nullopt;
  if (repeat &&
      (*action == Action::kPause || *action == Action::kMute || *action == Action::kScreenshot))
    return std::nullopt;
  const std::optional<KeyPress> press = Do(*action, ShiftState(sdlModifiers));
  // Which of the game's keys it was, after which frame: a key script for the headless runner.
  if (press) Debug("game key " + std::to_string(press->Key));
  return press;
}

std::optional<KeyPress> Comforts::ButtonDown(std::uint8_t button) {
  const std::optional<Action> action = bindings_.ForButton(button);
  if (!action) return std::nullopt;
  return Do(*action, 0);
}

std::optional<KeyPress> Comforts::StickPress(const KeyPress& press) const {
  if (paused_) return std::nullopt;
  return press;
}

std::optional<KeyPress> Comforts::Do(Action action, TShiftState shift) {
  switch (action) {
    case Action::kPause:
      pausedByFocus_ = false;
      SetPaused(!paused_);
      return std::nullopt;
    case Action::kMute:
      ToggleMute();
      return std::nullopt;
    case Action::kVolumeDown:
      ChangeVolume(-1);
      return std::nullopt;
    case Action::kVolumeUp:
      ChangeVolume(1);
      return std::nullopt;
    case Action::kScreenshot:
      Screenshot();
      return std::nullopt;
    case Action::kLeft:
    case Action::kRight:
    case Action::kBomb:
      // A paused game holds still: steering and bombs wait for the resume.
      if (paused_) return std::nullopt;
      return GameKeyFor(action, shift);
    case Action::kQuit:
    case Action::kSwitchDisplay:
      return GameKeyFor(action, shift);
  }
  return std::nullopt;
}

void Comforts::SetPaused(bool paused) {
  if (paused == paused_ || form_ == nullptr) return;
  paused_ = paused;
  if (paused) {
    held_ = form_->DXDraw.Surface();
    overlay_.Hold("Paused");
  } else {
    overlay_.Release();
    held_.Destroy();
  }
  if (engine_ != nullptr) engine_->SetPaused(paused);
  repaint_ = true;
  Debug(paused ? "paused" : "resumed");
}

void Comforts::ApplyVolumes() {
  const bool muted = settings_.GetBool("muted");
  if (engine_ != nullptr)
    engine_->SetVolumes(muted ? 0 : settings_.GetNumber("music_volume"),
                        muted ? 0 : settings_.GetNumber("effects_volume"));
}

void Comforts::ChangeVolume(int tenths) {
  settings_.SetBool("muted", false);
  const int music = std::clamp(settings_.GetNumber("music_volume") + tenths, 0, 10);
  const int effects = std::clamp(settings_.GetNumber("effects_volume") + tenths, 0, 10);
  settings_.SetNumber("music_volume", music);
  settings_.SetNumber("effects_volume", effects);
  ApplyVolumes();
  overlay_.Show("Volume " + std::to_string(music * 10) + " %", SDL_GetTicks64());
  repaint_ = true;
  SaveSoon();
  Debug("volume");
}

void Comforts::ToggleMute() {
  const bool muted = !settings_.GetBool("muted");
  settings_.SetBool("muted", muted);
  ApplyVolumes();
  overlay_.Show(
      muted ? "Muted" : "Volume " + std::to_string(settings_.GetNumber("music_volume") * 10) + " %",
      SDL_GetTicks64());
  repaint_ = true;
  SaveSoon();
  Debug(muted ? "muted" : "unmuted");
}

const TSurface& Comforts::ShownFrame() const {
  return paused_ ? held_ : form_->DXDraw.Surface();
}

void Comforts::Screenshot() {
  if (form_ == nullptr) return;
  const std::filesystem::path folder = PicturesFolder();
  const std::filesystem::path saved = SaveScreenshot(ShownFrame(), folder);
  const std::uint64_t now = SDL_GetTicks64();
  if (saved.empty()) {
    std::fprintf(stderr, "vondrelix: cannot save a screenshot in %s\n", Utf8(folder).c_str());
    overlay_.Show("Screenshot not saved", now);
  } else {
    overlay_.Show("Screenshot saved: " + Utf8(saved.filename()), now);
    Debug("screenshot " + Utf8(saved));
    OfferScreenshot(saved);
  }
  repaint_ = true;
}

void Comforts::WindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MOVED:
      // The first window after a full-screen start was placed before it had a frame, so the
      // window manager took its place as the frame's: once it has been put there, it is put
      // where it was left.
      // A window manager still settling the window may answer a move with a place of its own:
      // it is asked again, a few times at most.
      if (placeOnMove_ && SDL_GetTicks64() > placeUntil_) placeOnMove_.reset();
      if (event.event == SDL_WINDOWEVENT_MOVED && placeOnMove_) {
        if ((event.data1 != placeOnMove_->Left || event.data2 != placeOnMove_->Top) &&
            placeTries_ < kPlaceTries) {
          ++placeTries_;
          SDL_SetWindowPosition(backend_->Window(), placeOnMove_->Left, placeOnMove_->Top);
        } else {
          placeOnMove_.reset();
        }
      }
      if (shownAt_ != 0 && SDL_GetTicks64() >= shownAt_ + kStartUpMs) {
        windowTouched_ = true;
        SaveSoon();
      }
      repaint_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      repaint_ = true;
      break;
    default:
      break;
  }
}

void Comforts::FocusChanged(bool active) {
  if (!active && !paused_ && settings_.GetBool("pause_on_focus_loss")) {
    SetPaused(true);
    pausedByFocus_ = true;
  } else if (active && pausedByFocus_) {
    pausedByFocus_ = false;
    SetPaused(false);
  }
}

void Comforts::SaveSoon() {
  saveAt_ = SDL_GetTicks64() + kSettleMs;
}

// The window's place and size while it is a window (a maximised one keeps its normal size).
void Comforts::RememberWindow() {
  if (form_ == nullptr || backend_ == nullptr) return;
  const bool fullScreen = form_->DXDraw.Options.Contains(doFullScreen);
  const Uint32 flags = SDL_GetWindowFlags(backend_->Window());
  if (fullScreen || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
    return;
  const TWindowPlacement p = backend_->GetPlacement();
  settings_.SetBool("window_maximized", p.Maximized);
  if (p.Maximized) return;
  settings_.SetNumber("window_width", std::clamp(p.Width, 160, 16384));
  settings_.SetNumber("window_height", std::clamp(p.Height, 120, 16384));
  settings_.SetNumber("window_x", p.Left);
  settings_.SetNumber("window_y", p.Top);
}

void Comforts::Idle() {
  if (form_ == nullptr || backend_ == nullptr) return;
  const std::uint64_t now = SDL_GetTicks64();
  if (shownAt_ == 0 && backend_->Frames() > 0) shownAt_ = now;
  // A window placed before it was first shown may sit off by its frame (the window manager had
  // not said how thick it is): once it shows, it is put where it was left. One started maximised
  // is, once the player restores it (else each run would creep it down by its title bar).
  if (placeAgain_ && backend_->Frames() > 0) {
    const TWindowPlacement shown = backend_->GetPlacement();
    if (!shown.Maximized) {
      if (shown.Left != placeAgain_->Left || shown.Top != placeAgain_->Top) {
        SDL_SetWindowPosition(backend_->Window(), placeAgain_->Left, placeAgain_->Top);
        placeOnMove_ = placeAgain_;
        placeTries_ = 1;
        placeUntil_ = now + kPlaceMs;
      }
      placeAgain_.reset();
    }
  }
  // Alt+Enter (or the gamepad's Start) was the player's choice: it lasts.
  if (const bool fullScreen = form_->DXDraw.Options.Contains(doFullScreen);
      fullScreen != fullScreen_) {
    fullScreen_ = fullScreen;
    settings_.SetBool("fullscreen", fullScreen);
    SaveSoon();
    if (!fullScreen && firstWindow_) {
      placeOnMove_ = firstWindow_;
      placeTries_ = 0;
      placeUntil_ = now + kPlaceMs;
    }
    firstWindow_.reset();
  }
  if (paused_) {
    const bool changing = overlay_.Changing(now);
    // One more showing after a message has faded, to take it away.
    if (repaint_ || changing || fading_) backend_->PresentAgain(held_);
    fading_ = changing;
    repaint_ = false;
  }
  if (saveAt_ != 0 && now >= saveAt_) {
    saveAt_ = 0;
    if (windowTouched_) RememberWindow();
    settings_.Save(std::cerr);
  }
}

void Comforts::Quit() {
  if (windowTouched_) RememberWindow();
  settings_.Save(std::cerr);
}

void Comforts::Debug(const std::string& what) const {
  if (!debug_) return;
  std::fprintf(stderr, "vondrelix: %s frame=%lld seed=%u depth=%d paused=%d sound: %s\n",
               what.c_str(), backend_ != nullptr ? backend_->Frames() : 0LL, seed_.value_or(0),
               form_ != nullptr ? form_->DXDraw.Surface().BitCount() : 0, paused_ ? 1 : 0,
               engine_ != nullptr ? engine_->MixerState().c_str() : "off");
}

}  // namespace vx
