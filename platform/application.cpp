// The message loop over SDL's event queue, with the frame clock ticking whenever the queue is
// empty.
#include "platform/application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "display/cmdline.h"
#include "display/pacer.h"
#include "game/mainform.h"
#include "game/state.h"
#include "platform/process.h"
#include "platform/sdl_backend.h"
#include "platform/system.h"
#include "sound/gamesound.h"

namespace vx {

bool TranslateKey(std::int32_t sdlKeycode, std::uint16_t sdlModifiers, std::uint16_t& key,
                  TShiftState& shift) {
  switch (sdlKeycode) {
    case SDLK_ESCAPE:
      key = VK_ESCAPE;
      break;
    case SDLK_LEFT:
      key = VK_LEFT;
      break;
    case SDLK_RIGHT:
      key = VK_RIGHT;
      break;
    case SDLK_SPACE:
      key = VK_SPACE;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = VK_RETURN;
      break;
    default:
      return false;
  }
  shift = 0;
  if (sdlModifiers & KMOD_SHIFT) shift |= ssShift;
  if (sdlModifiers & KMOD_ALT) shift |= ssAlt;
  if (sdlModifiers & KMOD_CTRL) shift |= ssCtrl;
  return true;
}

TApplication::TApplication(int argc, char** argv) {
  SetProgramArguments(argc, argv);
  SetApplicationTitle(TitleFromExeName(ProgramFileName(argc > 0 ? argv[0] : nullptr)));
}

// Out of line: the header knows the window and the backend by name only.
TApplication::~TApplication() = default;

int TApplication::Run() {
  if (!Start()) return 1;
  if (!form_->CloseRequested) RunMessageLoop();
  return Finish();
}

bool TApplication::Start() {
  const ProgramOptions options = ProgramOptionsGiven();
  ScreenSettings screen;
  screen.Mode = options.IntegerScale ? ScaleMode::Integer : ScaleMode::Fit;
  screen.ModeSwitch = options.ModeSwitch;
  try {
    backend_ = std::make_unique<SdlBackend>("Vondrelix", screen);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  if (const char* debug = std::getenv("VONDRELIX_DEBUG"); debug != nullptr && *debug == '1')
    std::fprintf(stderr, "%s: presenting through %s\n", ApplicationTitle().c_str(),
                 backend_->PresentPath().c_str());
  form_ = std::make_unique<TMainForm>();
  MainForm = form_.get();
  form_->Window = backend_.get();
  form_->DXDraw.SetBackend(backend_.get());
#ifdef __EMSCRIPTEN__
  // The first frame shows when its pass returns: the font is made in the passes after it.
  form_->DXDraw.GlyphsInFlip = false;
#endif
  form_->FormCreate(form_.get());
  // --window: the window's state of the display switch from the start.
  if (options.Window) {
    form_->DXDraw.Options.Exclude(doFullScreen);
    form_->BorderStyle = bsSizeable;
    form_->Cursor = crDefault;
  }
  // A close asked for during start-up ends the program before the window is ever shown.
  if (!form_->CloseRequested) {
    form_->SyncWindow();
    form_->DXDraw.Initialize();
    // Shown even when the display mode failed, so that Escape and Alt+Enter can still reach it.
    backend_->EnsureShown();
  }
  return true;
}

int TApplication::Finish() {
  CloseMainForm();
  return SoundFailed() ? 1 : 0;
}

// Events, one tick of the frame clock, then the wait: until the next frame is due when one was
// shown, else until an event comes or a moment has passed (the display is down or lost).
bool TApplication::HandleEvents() {
  SDL_Event event;
  while (!form_->CloseRequested && SDL_PollEvent(&event)) Dispatch(&event);
  // SIGTERM, SIGINT, SIGHUP: the system's close.
  if (PendingCloseSignal() != 0) form_->Close();
  return !form_->CloseRequested;
}

bool TApplication::RunOnce() {
  if (!HandleEvents()) return false;
  form_->SyncWindow();
#ifdef __EMSCRIPTEN__
  form_->DXDraw.MakeGlyphs();
#endif
  // Idle: one tick of the frame clock.
  form_->DXTimer.Tick(SDL_GetTicks64());
  return !form_->CloseRequested;
}

#ifndef __EMSCRIPTEN__
namespace {

// How long the loop waits for an event when no frame could be shown.
constexpr int kIdleWaitMs = 16;

}  // namespace

void TApplication::RunMessageLoop() {
  FramePacer pacer;
  while (RunOnce()) {
    if (TakeShown()) {
      pacer.SetRefreshRate(backend_->RefreshRate());
      pacer.FrameShown(FramePacer::Clock::now());
      std::this_thread::sleep_until(pacer.NextFrame());
    } else {
      SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
    }
  }
}
#else
namespace {

// A browser calls the loop once per animation frame, which may come more often than 60 times a
// second: a pass before the next frame is due (by more than the browser's timer jitter) returns
// at once, so the pace is the desktop's.
constexpr auto kJitter = std::chrono::milliseconds(2);

FramePacer pacer;
long framesShown = 0;

void BrowserPass(void* app) {
  auto* self = static_cast<TApplication*>(app);
  const FramePacer::Clock::time_point now = FramePacer::Clock::now();
  if (now + kJitter < pacer.NextFrame()) return;
  if (self->RunOnce()) {
    if (self->TakeShown()) {
      pacer.FrameShown(now);
      if (framesShown++ == 0) EM_ASM({ Module.firstFrameMs = performance.now(); });
    }
    return;
  }
  // The window closed: the page's program ends here, as the desktop's does after its loop.
  emscripten_cancel_main_loop();
  std::exit(self->Finish());
}

}  // namespace

// The browser owns the loop: it calls one pass per animation frame; this never returns.
void TApplication::RunMessageLoop() {
  emscripten_set_main_loop_arg(&BrowserPass, this, 0, 1);
}

// What the page and its tests read: frames shown so far, and the game state.
extern "C" EMSCRIPTEN_KEEPALIVE long vondrelix_frames() {
  return framesShown;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vondrelix_state() {
  static std::string state;
  state = FormatGameState(" ");
  return state.c_str();
}
#endif

void TApplication::Dispatch(const void* raw) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
  switch (event.type) {
    case SDL_QUIT:  // the system's close
      form_->Close();
      break;
    case SDL_WINDOWEVENT:
      backend_->HandleWindowEvent(event.window);
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) form_->Close();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetActive(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetActive(false);
      break;
    case SDL_KEYDOWN: {
      // A repeat is handled like a fresh press.
      std::uint16_t key = 0;
      TShiftState shift = 0;
      if (TranslateKey(event.key.keysym.sym, event.key.keysym.mod, key, shift))
        form_->FormKeyDown(form_.get(), key, shift);
      break;
    }
    default:
      // A gamepad's buttons and stick go through the keyboard's handler.
      if (std::optional<KeyPress> press = gamepads_.Handle(event))
        form_->FormKeyDown(form_.get(), press->Key, press->Shift);
      break;
  }
}

void TApplication::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  auto& handler = active ? form_->DXTimer.OnActivate : form_->DXTimer.OnDeactivate;
  if (handler) handler(nullptr);
}

bool TApplication::TakeShown() {
  return form_->DXDraw.TakeShown();
}

void TApplication::CloseMainForm() {
  TCloseAction action = caFree;
  form_->FormClose(form_.get(), action);
  // Destroying the window takes the surface down and gives the display back.
  form_->DXDraw.Finalize();
  form_.reset();
  backend_.reset();
}

}  // namespace vx
