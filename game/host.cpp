// The one host of the game: start-up, keys, focus, the frame clock's passes and the close, the
// same for every program that shows the game.
#include "game/host.h"

#include "game/mainform.h"
#include "game/sound_steps.h"
#include "game/state.h"

namespace vx {

// The sound steps' warnings go where the program shows them; their close request closes this
// host's window.
class GameHost::Boxes final : public SoundHost {
 public:
  explicit Boxes(GameHost& host) : host_(host) {}
  void ShowWarning(const std::string& message) override {
    if (host_.parts_.ShowWarning)
      host_.parts_.ShowWarning(message);
    else
      WarnOnStandardError(message);
  }
  void RequestClose() override {
    if (host_.form_) host_.form_->Close();
  }

 private:
  GameHost& host_;
};

GameHost::GameHost(const HostParts& parts, const HostOptions& options)
    : parts_(parts), options_(options), boxes_(std::make_unique<Boxes>(*this)) {
  ResetGameState();
  FixedSeed = options_.Seed;
  ResetSoundState();
  SetSoundEngine(&parts_.Sound);
  SetSoundHost(boxes_.get());
  form_ = std::make_unique<TMainForm>();
  MainForm = form_.get();
  form_->Window = parts_.Window;
  form_->DXDraw.SetBackend(&parts_.Display);
  form_->DXDraw.GlyphsInFlip = options_.GlyphsInFlip;
  form_->Arguments = options_.Arguments;
}

GameHost::~GameHost() {
  Finish();
  form_.reset();  // takes the surface down and clears MainForm
  SetSoundHost(nullptr);
  SetSoundEngine(nullptr);
  FixedSeed.reset();
}

bool GameHost::Start() {
  form_->FormCreate(form_.get());
  if (options_.Depth) {
    form_->DXDraw.Display.BitCount = *options_.Depth;
    form_->DXDraw.NextDepth = options_.Depth;
  }
  form_->DXDraw.SwitchDepths = options_.SwitchDepths;
  // --window: the window's state of the display switch from the start.
  if (options_.Window) {
    form_->DXDraw.Options.Exclude(doFullScreen);
    form_->BorderStyle = bsSizeable;
    form_->Cursor = crDefault;
  }
  // A close asked for during start-up ends the program before the window is ever shown.
  if (Closing()) return false;
  form_->SyncWindow();
  form_->DXDraw.Initialize();
  return true;
}

void GameHost::Press(std::uint16_t key, TShiftState shift) {
  if (Closing()) return;
  form_->FormKeyDown(form_.get(), key, shift);
}

void GameHost::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  auto& handler = active ? form_->DXTimer.OnActivate : form_->DXTimer.OnDeactivate;
  if (handler) handler(nullptr);
}

void GameHost::Close() {
  form_->Close();
}

bool GameHost::Tick(std::uint64_t nowMs) {
  if (Closing()) return false;
  form_->SyncWindow();
  if (!options_.GlyphsInFlip) form_->DXDraw.MakeGlyphs();
  // Idle: one tick of the frame clock.
  form_->DXTimer.Tick(nowMs);
  return !Closing();
}

long long GameHost::Frames() const {
  return form_->FramesRun;
}

bool GameHost::TakeShown() {
  return form_->DXDraw.TakeShown();
}

bool GameHost::Closing() const {
  return finished_ || form_->CloseRequested;
}

int GameHost::Finish() {
  if (!finished_) {
    finished_ = true;
    TCloseAction action = caFree;
    form_->FormClose(form_.get(), action);
    // Destroying the window takes the surface down and gives the display back.
    form_->DXDraw.Finalize();
  }
  return SoundFailed() ? 1 : 0;
}

}  // namespace vx
