// A browser's message loop: the page calls one pass per animation frame; and what the page and
// its tests read of the game.
#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "display/pacer.h"
#include "game/state.h"
#include "platform/application.h"
#include "platform/sdl_keys.h"
#include "port/i18n.h"

namespace vx {

// A browser shows a frame only when the pass that drew it has returned.
const bool kFrameShownAfterPass = true;

namespace {

// A browser calls the loop once per animation frame, which may come more often than 60 times a
// second: a pass before the next frame is due (by more than the browser's timer jitter) returns
// at once, so the pace is the desktop's.
constexpr auto kJitter = std::chrono::milliseconds(2);

FramePacer pacer;
long framesShown = 0;
// Held by the page (a hidden tab, or the page that embeds it): passes return at once. Not
// emscripten_pause_main_loop: with the runtime ending at exit, the loop it stops would end the
// program at the next animation frame, which a visible page still gets.
bool held = false;
TApplication* running = nullptr;
int menuRows = 0;  // the page's least row height for the menu, kept till the game runs

void BrowserPass(void* app) {
  auto* self = static_cast<TApplication*>(app);
  if (held) return;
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
  running = this;
  TheComforts().MenuRowsAtLeast(menuRows);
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

// The language the port's texts are in now ("en", "cs"): the settings' choice, else the browser's.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vondrelix_language() {
  return CurrentLanguage().c_str();
}

// The page's touch controls: an action by its settings name ("left", "bomb", "pause"), queued
// with the keys so that the game cannot tell it from a bound key. False for an unknown name.
extern "C" EMSCRIPTEN_KEEPALIVE int vondrelix_action(const char* name) {
  const std::optional<Action> action = name != nullptr ? ActionNamed(name) : std::nullopt;
  return action && PushAction(*action) ? 1 : 0;
}

// The page's help line: the keys or the pad's buttons as the player has them bound, in the words
// of whichever was used last; "touch" when that was a finger and "" for the default keys (the
// page then shows its own line); the display switch left out where the page cannot switch.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vondrelix_hints(int withFullScreen) {
  static std::string hints;
  if (running == nullptr) return "";
  const Comforts& comforts = running->TheComforts();
  hints =
      comforts.Menu().LastHand() == Hand::Touch ? "touch" : comforts.PlayHints(withFullScreen != 0);
  return hints.c_str();
}

// The page's touch screen: the menu's rows at least this tall, in picture pixels (a finger's
// reach at the picture's size on the page); 0 for the desktop's layout.
extern "C" EMSCRIPTEN_KEEPALIVE void vondrelix_menu_rows(int pixels) {
  menuRows = pixels;
  if (running != nullptr) running->TheComforts().MenuRowsAtLeast(pixels);
}

// The browser's Back while the menu is open (the page keeps a history entry for each level).
extern "C" EMSCRIPTEN_KEEPALIVE void vondrelix_menu_back() {
  if (running != nullptr) running->TheComforts().MenuBack();
}

// The menu as placed on the picture, for the page's tests: its depth, its footer, and each row's
// label and box (x y w h, none for a row scrolled out) in picture pixels, a bar's box after it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vondrelix_menu() {
  static std::string text;
  text.clear();
  if (running == nullptr) return "";
  const Menu& menu = running->TheComforts().Menu();
  const MenuView view = menu.View();
  const auto box = [](const MenuBox& b) {
    return std::to_string(b.X) + " " + std::to_string(b.Y) + " " + std::to_string(b.W) + " " +
           std::to_string(b.H);
  };
  text = "depth " + std::to_string(menu.Depth()) + "\nfooter " + view.Footer + "\npanel " +
         box(view.Panel) + "\n";
  for (const MenuRow& row : view.Rows) {
    text += "row " + (row.Hidden ? std::string("-") : box(row.At));
    if (row.Bar >= 0 && !row.Hidden) text += " bar " + box(row.BarAt);
    text += (row.Selected ? " selected" : "") + std::string(" | ") + row.Label + "\n";
  }
  return text.c_str();
}

// The tab hidden (another tab, the phone locked) or the game paused by the page that embeds it:
// no passes until it shows again, when the game goes on from the frame it stopped at. The page
// holds the sound itself.
extern "C" EMSCRIPTEN_KEEPALIVE void vondrelix_hidden(int hidden) {
  held = hidden != 0;
}

}  // namespace vx
