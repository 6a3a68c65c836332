// The message loop's pass over SDL's event queue, with the frame clock ticking whenever the
// queue is empty.
#include "platform/application.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "display/cmdline.h"
#include "game/host.h"
#include "game/mainform.h"
#include "platform/comforts.h"
#include "platform/process.h"
#include "platform/sdl_backend.h"
#include "platform/system.h"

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

TApplication::TApplication(int argc, char** argv, SoundEngine& engine,
                           std::function<void(const std::string&)> showWarning)
    : engine_(engine), showWarning_(std::move(showWarning)) {
  SetProgramArguments(argc, argv);
  SetApplicationTitle(TitleFromExeName(ProgramFileName(argc > 0 ? argv[0] : nullptr)));
}

// Out of line: the header knows the window, the host and the backend by name only.
TApplication::~TApplication() = default;

int TApplication::Run() {
  if (!Start()) return 1;
  if (!host_->Closing()) RunMessageLoop();
  return Finish();
}

bool TApplication::Start() {
  const ProgramOptions options = ProgramOptionsGiven();
  ScreenSettings screen;
  screen.Mode = options.IntegerScale ? ScaleMode::Integer : ScaleMode::Fit;
  screen.ModeSwitch = options.ModeSwitch;
  if (comforts_ != nullptr) {
    screen = comforts_->Screen();
    // The remembered audio output, where no plain argument picks one.
    if (const std::string output = comforts_->OutputArgument();
        !output.empty() && options.Plain.empty()) {
      // A copy: the arguments are replaced from it.
      const std::vector<std::string> kept(ProgramArguments().begin(), ProgramArguments().end());
      std::vector<const char*> argv{"vondrelix"};
      for (const std::string& a : kept) argv.push_back(a.c_str());
      argv.push_back(output.c_str());
      SetProgramArguments(static_cast<int>(argv.size()), argv.data());
    }
  }
  try {
    backend_ = std::make_unique<SdlBackend>("Vondrelix", screen);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  if (const char* debug = std::getenv("VONDRELIX_DEBUG"); debug != nullptr && *debug == '1')
    std::fprintf(stderr, "%s: presenting through %s\n", ApplicationTitle().c_str(),
                 backend_->PresentPath().c_str());
  HostOptions start;
  start.Window = options.Window;
  start.GlyphsInFlip = !kFrameShownAfterPass;
  if (comforts_ != nullptr) {
    start.Window = comforts_->StartInWindow();
    start.Seed = comforts_->Seed();
  }
  host_ = std::make_unique<GameHost>(HostParts{*backend_, engine_, backend_.get(), showWarning_},
                                     start);
  if (comforts_ != nullptr) comforts_->Attach(&host_->Form(), backend_.get());
  // Shown even when the display mode failed, so that Escape and Alt+Enter can still reach it; a
  // close asked for during start-up ends the program before the window is ever shown.
  if (host_->Start()) backend_->EnsureShown();
  return true;
}

int TApplication::Finish() {
  if (!host_) return 1;
  if (comforts_ != nullptr) comforts_->Quit();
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
  return !host_->Closing();
}

bool TApplication::RunOnce() {
  if (!HandleEvents()) return false;
  if (comforts_ == nullptr) return host_->Tick(SDL_GetTicks64());
  // Paused, the frame clock does not tick: the window still follows the form.
  if (comforts_->Paused())
    host_->Form().SyncWindow();
  else if (!host_->Tick(SDL_GetTicks64()))
    return false;
  comforts_->Idle();
  return !host_->Closing();
}

void TApplication::Dispatch(const void* raw) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
  switch (event.type) {
    case SDL_QUIT:  // the system's close
      host_->Close();
      break;
    case SDL_WINDOWEVENT:
      backend_->HandleWindowEvent(event.window);
      if (comforts_ != nullptr) comforts_->WindowEvent(event.window);
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) host_->Close();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) host_->SetActive(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) host_->SetActive(false);
      if (comforts_ != nullptr && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        comforts_->FocusChanged(true);
      if (comforts_ != nullptr && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        comforts_->FocusChanged(false);
      break;
    case SDL_KEYDOWN: {
      // A repeat is handled like a fresh press.
      std::uint16_t key = 0;
      TShiftState shift = 0;
      if (comforts_ != nullptr) {
        // The bindings say which of the game's keys a physical key is, if any.
        if (std::optional<KeyPress> press = comforts_->KeyDown(
                event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0))
          host_->Press(press->Key, press->Shift);
      } else if (TranslateKey(event.key.keysym.sym, event.key.keysym.mod, key, shift)) {
        host_->Press(key, shift);
      }
      break;
    }
    default: {
      // A gamepad's buttons and stick go through the keyboard's handler.
      std::optional<KeyPress> press;
      if (event.type == ActionEventType()) {
        // The page's touch controls: an action, as a bound key would give it.
        const auto action = static_cast<Action>(event.user.code);
        press = comforts_ != nullptr ? comforts_->ActionDown(action) : GameKeyFor(action, 0);
      } else if (comforts_ != nullptr && event.type == SDL_CONTROLLERBUTTONDOWN &&
                 gamepads_.Has(event.cbutton.which))
        press = comforts_->ButtonDown(event.cbutton.button);
      else if ((press = gamepads_.Handle(event)) && comforts_ != nullptr)
        press = comforts_->StickPress(*press);
      if (press) host_->Press(press->Key, press->Shift);
      break;
    }
  }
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
