// The headless game and the key scripts of the runner.
#include "tools/headless.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "game/state.h"
#include "platform/drawing.h"
#include "sound/engine.h"
#include "sound/gamesound.h"

namespace vx {

// Runs the game's main form in-process, with an in-memory backend and silent engine owned by this
// object in place of window and sound card. The constructor resets the global game and sound state
// first, then installs seed, engine and backend before FormCreate runs. After that, Press and Tick
// call the form's handlers directly, and each ends in CloseIfAsked, which latches closed_. The
// game state is global, so a run belongs to one instance at a time. ParseKeyScript stands apart
// and turns text into events sorted for a caller to feed to Press.
HeadlessGame::HeadlessGame(std::uint32_t seed, int depth) {
  ResetGameState();
  FixedSeed = seed;
  ResetSoundState();
  SetSoundEngine(&sound_);
  InstallPlatformDrawing();
  form_ = std::make_unique<TMainForm>();
  MainForm = form_.get();
  form_->DXDraw.SetBackend(&backend_);
  form_->FormCreate(form_.get());
  form_->DXDraw.Display.BitCount = depth;
  CloseIfAsked();
  // Showing the window brings the surface up.
  if (!closed_) form_->DXDraw.Initialize();
}

HeadlessGame::~HeadlessGame() {
  // Once closed_ is set, CloseIfAsked has already run FormClose, so it must not run again here.
  if (!closed_) {
    TCloseAction action = caFree;
    form_->FormClose(form_.get(), action);
  }
  form_.reset();  // takes the surface down and clears MainForm
  FixedSeed.reset();
  // The global pointer refers to the member sound_, which dies right after this body. It is
  // cleared after the form is gone, so the form's teardown still finds an engine.
  SetSoundEngine(nullptr);
}

void HeadlessGame::CloseIfAsked() {
  if (closed_ || !form_->CloseRequested) return;
  TCloseAction action = caFree;
  form_->FormClose(form_.get(), action);
  closed_ = true;
}

void HeadlessGame::Press(std::uint16_t key, TShiftState shift) {
  if (closed_) return;
  form_->FormKeyDown(form_.get(), key, shift);
  CloseIfAsked();
}

bool HeadlessGame::Tick() {
  if (closed_) return false;
  // A stopped timer skips the frame but still returns true, since only closing ends the run.
  if (form_->DXTimer.Enabled()) form_->DXTimerTimer(form_.get(), 1);
  CloseIfAsked();
  return !closed_;
}

namespace {

bool KeyFromName(const std::string& name, std::uint16_t& key, TShiftState& shift) {
  struct Name {
    const char* text;
    std::uint16_t key;
    TShiftState shift;
  };
  static const Name names[] = {
      {"left", VK_LEFT, 0},    {"right", VK_RIGHT, 0},          {"space", VK_SPACE, 0},
      {"enter", VK_RETURN, 0}, {"alt+enter", VK_RETURN, ssAlt}, {"escape", VK_ESCAPE, 0}};
  for (const Name& n : names) {
    if (name == n.text) {
      key = n.key;
      shift = n.shift;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<KeyEvent> ParseKeyScript(std::istream& in) {
  std::vector<KeyEvent> events;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string frameText, keyText, extra;
    if (!(words >> frameText)) continue;  // blank or comment
    const auto fail = [&](const std::string& why) {
      throw std::runtime_error("key script line " + std::to_string(number) + ": " + why);
    };
    if (!(words >> keyText) || (words >> extra)) fail("expected \"FRAME KEY\"");
    long long frame = 0;
    std::size_t used = 0;
    // stoll throws on text without leading digits and on overflow; used = 0 then fails the length
    // check below. "12x" does not throw, but stops at used 2 of 3 characters and fails there too.
    try {
      frame = std::stoll(frameText, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != frameText.size() || frame < 1) fail("bad frame number \"" + frameText + "\"");
    KeyEvent event{frame, 0, 0};
    if (!KeyFromName(keyText, event.Key, event.Shift)) fail("unknown key \"" + keyText + "\"");
    events.push_back(event);
  }
  // Stable, so keys given for the same frame keep their order in the script.
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.Frame < b.Frame; });
  return events;
}

}  // namespace vx
