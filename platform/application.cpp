// The message loop's pass over SDL's event queue, with the frame clock ticking whenever the
// queue is empty.
#include "platform/application.h"

#include <SDL.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/host.h"
#include "game/mainform.h"
#include "platform/process.h"
#include "platform/sdl_backend.h"
#include "platform/sdl_engine.h"
#include "platform/sdl_keys.h"
#include "platform/system.h"
#include "port/i18n.h"

namespace vx {

TApplication::TApplication(const ApplicationParts& parts) : parts_(parts) {
  SetApplicationTitle(TitleFromExeName(ProgramFileName(parts.StartedAs)));
}

// Out of line: the header knows the window, the host and the backend by name only.
TApplication::~TApplication() = default;

int TApplication::Run() {
  if (!Start()) return 1;
  if (!host_->Closing()) RunMessageLoop();
  return Finish();
}

bool TApplication::Start() {
  Comforts& comforts = parts_.Comforts;
  try {
    backend_ = std::make_unique<SdlBackend>("Vondrelix", comforts.Screen());
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  if (const char* debug = std::getenv("VONDRELIX_DEBUG"); debug != nullptr && *debug == '1')
    std::fprintf(stderr, "%s: presenting through %s\n", ApplicationTitle().c_str(),
                 backend_->PresentPath().c_str());
  backend_->SetOverlay(&comforts.Messages());
  backend_->SetMenu(&comforts.Menu());
  backend_->OnDisplaySwitch = [&comforts](bool fullScreen) {
    comforts.DisplaySwitched(fullScreen);
  };
  HostOptions start;
  start.Window = !comforts.Settings()->FullScreen;
  start.GlyphsInFlip = !kFrameShownAfterPass;
  start.Seed = comforts.Seed();
  start.Depth = comforts.ReplayDepth();
  start.SwitchDepths = comforts.ReplaySwitchDepths();
  // The remembered audio output stands where no plain argument names one.
  start.Arguments = comforts.GameArguments(parts_.Options.Plain);
  host_ = std::make_unique<GameHost>(
      HostParts{*backend_, parts_.Engine, backend_.get(), parts_.ShowWarning}, start);
  comforts.Attach(host_->Form(), *backend_, parts_.Mixer, [] { return SDL_GetTicks64(); });
  // Shown even when the display mode failed, so that Escape and Alt+Enter can still reach it; a
  // close asked for during start-up ends the program before the window is ever shown.
  if (host_->Start()) backend_->EnsureShown();
  comforts.RunStarted();
  return true;
}

int TApplication::Finish() {
  if (!host_) return 1;
  parts_.Comforts.Quit();
  const int status = host_->Finish();
  host_.reset();
  backend_.reset();
  return status;
}

bool TApplication::HandleEvents() {
  // One look at the system's queue a pass: SDL_PollEvent would look again before each event, and
  // the first pass after the window is shown meets a hundred of them.
  SDL_PumpEvents();
  SDL_Event event;
  while (!host_->Closing() &&
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    Dispatch(&event);
  // SIGTERM, SIGINT, SIGHUP: the system's close.
  if (PendingCloseSignal() != 0) host_->Close();
  const Comforts& comforts = parts_.Comforts;
  backend_->MenuOpen(comforts.Menu().Open());
  const int depth = comforts.Menu().Depth(), muted = comforts.Settings()->Muted ? 1 : 0;
  const std::string& language = CurrentLanguage();
  if (depth != toldDepth_ || muted != toldMuted_ || language != toldLanguage_) {
    toldDepth_ = depth;
    toldMuted_ = muted;
    toldLanguage_ = language;
    FollowComforts(depth, muted != 0, language);
  }
  return !host_->Closing();
}

bool TApplication::RunOnce() {
  if (!HandleEvents()) return false;
  Comforts& comforts = parts_.Comforts;
  // Paused, or a replay played to its end, the frame clock does not tick: the window still
  // follows the form.
  if (comforts.Paused() || comforts.ReplayEnded()) {
    host_->Form().SyncWindow();
  } else {
    for (const KeyPress& press : comforts.ReplayPressesDue()) GamePress(press);
    const long long before = host_->Frames();
    const bool open = host_->Tick(SDL_GetTicks64());
    comforts.FramesRan(host_->Frames() - before);
    if (!open) return false;
  }
  comforts.Idle();
  return !host_->Closing();
}

void TApplication::WindowEvent(const void* raw) {
  const SDL_WindowEvent& window = *static_cast<const SDL_WindowEvent*>(raw);
  Comforts& comforts = parts_.Comforts;
  backend_->HandleWindowEvent(window);
  switch (window.event) {
    case SDL_WINDOWEVENT_MOVED:
      comforts.WindowMoved(window.data1, window.data2);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      comforts.WindowResized();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      comforts.WindowExposed();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      host_->Close();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      const bool active = window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      host_->SetActive(active);
      comforts.FocusChanged(active);
      break;
    }
    default:
      break;
  }
}

void TApplication::Dispatch(const void* raw) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
  Comforts& comforts = parts_.Comforts;
  std::optional<KeyPress> press;
  if (event.type == SDL_QUIT) {  // the system's close
    host_->Close();
  } else if (event.type == SDL_WINDOWEVENT) {
    WindowEvent(&event.window);
  } else if (event.type == SDL_KEYDOWN) {
    // The bindings say which of the game's keys a physical key is, if any.
    press = comforts.KeyDown(event.key.keysym.sym, ShiftState(event.key.keysym.mod),
                             event.key.repeat != 0);
  } else if (event.type == ActionEventType()) {
    // The page's touch controls: an action, as a bound key would give it.
    if (event.user.code >= 0 && static_cast<std::size_t>(event.user.code) < kActionCount)
      press = comforts.ActionDown(static_cast<Action>(event.user.code));
  } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    if (gamepads_.Has(event.cbutton.which)) {
      comforts.PadUsed(gamepads_.Style(event.cbutton.which));
      press = comforts.ButtonDown(event.cbutton.button);
    }
  } else if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
             event.type == SDL_MOUSEBUTTONUP) {
    // A finger on a touch screen comes as the mouse too, marked as such.
    const bool motion = event.type == SDL_MOUSEMOTION;
    const bool touch = (motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID;
    const int x = motion ? event.motion.x : event.button.x;
    const int y = motion ? event.motion.y : event.button.y;
    bool moved = true;
    if (motion && !touch) {
      int screenX = 0, screenY = 0;
      SDL_GetGlobalMouseState(&screenX, &screenY);
      moved = screenX != pointerX_ || screenY != pointerY_;
      pointerX_ = screenX;
      pointerY_ = screenY;
    }
    if (const auto at = backend_->ToPicture(x, y);
        at && moved && (motion || event.button.button == SDL_BUTTON_LEFT)) {
      const Comforts::Pointer what = event.type == SDL_MOUSEBUTTONUP ? Comforts::Pointer::Release
                                     : !motion                       ? Comforts::Pointer::Press
                                     : (event.motion.state & SDL_BUTTON_LMASK)
                                         ? Comforts::Pointer::Drag
                                         : Comforts::Pointer::Move;
      press = comforts.PointerAt(what, at->first, at->second, touch ? Hand::Touch : Hand::Mouse);
    }
  } else if (event.type == SDL_MOUSEWHEEL) {
    if (event.wheel.which != SDL_TOUCH_MOUSEID)
      comforts.Wheel(
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y,
          Hand::Mouse);
  } else if (const std::optional<KeyPress> stick = gamepads_.Handle(event)) {
    press = comforts.StickPress(*stick);
  }
  if (press) GamePress(*press);
}

void TApplication::GamePress(const KeyPress& press) {
  // Taken down for the run's replay as the game is handed it.
  parts_.Comforts.GamePressed(press);
  host_->Press(press.Key, press.Shift);
}

bool TApplication::TakeShown() {
  const bool shown = host_->TakeShown();
  // Gamepads are a bonus (without them the keyboard still plays), and the first frame does not
  // wait for them: a pad already plugged in is announced as added once they are up.
  if (shown && !gamepadsAsked_) {
    gamepadsAsked_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      std::fprintf(stderr, "No gamepads: %s\n", SDL_GetError());
  }
  return shown;
}

}  // namespace vx
