// Settings, pause, sound keys, screenshots and their messages, between the message loop and the
// game's own key handler.
#include "port/comforts.h"

#include <iostream>

#include "game/mainform.h"
#include "port/i18n.h"
#include "port/places.h"
#include "port/replay_file.h"
#include "port/screenshot.h"
#include "sound/sound_files.h"

namespace vx {
namespace {

// A resize or move is written once it has stood still this long; so is any other change.
constexpr std::uint64_t kSettleMs = 500;

}  // namespace

Comforts::Comforts(const ProgramOptions& options, const KeyNames& names,
                   std::optional<std::uint32_t> fixedSeed)
    : names_(names),
      settings_(names),
      seed_(StartSeed(fixedSeed, log_)),
      escape_(names.Key("Escape")) {
  menuKeys_ = {names.Key("Up"),         names.Key("Down"),      names.Key("Left"),
               names.Key("Right"),      names.Key("Return"),    names.Key("Keypad Enter"),
               names.Key("Space"),      names.Key("Escape"),    names.Key("Backspace"),
               names.Button("dpup"),    names.Button("dpdown"), names.Button("dpleft"),
               names.Button("dpright"), names.Button("a"),      names.Button("b"),
               names.Button("start"),   names.Button("back")};
  settings_.Load(GameSettingsPath(), std::cerr);
  if (options.Window) settings_.Override(&SettingValues::FullScreen, false);
  if (options.IntegerScale) settings_.Override(&SettingValues::IntegerScale, true);
  if (options.ModeSwitch) settings_.Override(&SettingValues::ModeSwitch, true);
  if (options.NoSound) settings_.Override(&SettingValues::Sound, false);
  bindings_.Load(settings_.Values(), names, std::cerr);
  settings_.OnChange = [this] { SaveSoon(); };
}

ScreenSettings Comforts::Screen() const {
  ScreenSettings screen;
  screen.Mode = settings_->IntegerScale ? ScaleMode::Integer : ScaleMode::Fit;
  screen.ModeSwitch = settings_->ModeSwitch;
  return screen;
}

std::vector<std::string> Comforts::GameArguments(const std::vector<std::string>& plain) const {
  if (!plain.empty() || settings_->AudioOutput == 0) return plain;
  return {std::to_string(settings_->AudioOutput)};
}

void Comforts::Attach(TMainForm& form, ComfortsWindow& window, SoundControls* sound,
                      std::function<std::uint64_t()> nowMs) {
  form_ = &form;
  window_ = &window;
  sound_ = sound;
  now_ = std::move(nowMs);
  volumes_.Attach(sound);
  windowKeeper_.Attach(form, window);
}

std::optional<KeyPress> Comforts::KeyDown(std::int32_t key, TShiftState shift, bool repeat) {
  if (menu_.Open()) return Shown(MenuKey(key, shift, repeat));
  menu_.Used(Hand::Keys);
  // Escape ends the game in play as the game's own key table has it, so that no binding can
  // leave a player without a way out.
  const std::optional<Action> action =
      key == escape_ ? Action::kQuit : bindings_.ForKey(key, (shift & ssAlt) != 0);
  if (!action || (repeat && !Info(*action).Repeats)) return std::nullopt;
  const std::optional<KeyPress> press = Do(*action, shift);
  // Which of the game's keys it was, after which frame: a key script for the headless runner.
  if (press) Debug("game key " + std::to_string(press->Key));
  return press;
}

std::optional<KeyPress> Comforts::ButtonDown(std::uint8_t button) {
  if (menu_.Open()) return Shown(MenuButton(button));
  menu_.Used(Hand::Pad);
  const std::optional<Action> action = bindings_.ForButton(button);
  if (!action) return std::nullopt;
  // Quitting from a pad is asked first: Back is easily pressed by mistake.
  if (*action == Action::kQuit && form_ != nullptr) {
    menu_.Show(Menu::Page::ConfirmQuit);
    pause_.Hold(form_->DXDraw.Surface());
    PauseChanged();
    return std::nullopt;
  }
  return Do(*action, 0);
}

std::optional<KeyPress> Comforts::MenuKey(std::int32_t key, TShiftState shift, bool repeat) {
  menu_.Used(Hand::Keys);
  const MenuKeys& k = menuKeys_;
  if (menu_.Remapping()) {
    if (repeat) return std::nullopt;
    if (key == k.Escape) {
      menu_.CancelRemap();
    } else if (const std::optional<std::string> name = names_.KeyName(key)) {
      menu_.KeyTaken(((shift & ssAlt) != 0 ? "Alt+" : "") + *name);
    }
    return std::nullopt;
  }
  // With Alt held the bindings come first: Alt+Enter switches the display in the menu too.
  const bool alt = (shift & ssAlt) != 0;
  const std::optional<MenuInput> input =
      alt                                                         ? std::nullopt
      : key == k.Up                                               ? MenuInput::Up
      : key == k.Down                                             ? MenuInput::Down
      : key == k.Left                                             ? MenuInput::Left
      : key == k.Right                                            ? MenuInput::Right
      : key == k.Return || key == k.KeypadEnter || key == k.Space ? MenuInput::Activate
      : key == k.Escape || key == k.Backspace                     ? MenuInput::Back
                                                                  : std::optional<MenuInput>();
  if (input) {
    // Held, the arrows go on; a held Enter or Escape acts once.
    if (repeat && *input != MenuInput::Up && *input != MenuInput::Down &&
        *input != MenuInput::Left && *input != MenuInput::Right)
      return std::nullopt;
    return menu_.Do(*input, Hand::Keys);
  }
  const std::optional<Action> action = bindings_.ForKey(key, alt);
  if (!action || (repeat && !Info(*action).Repeats)) return std::nullopt;
  return Do(*action, shift);
}

std::optional<KeyPress> Comforts::MenuButton(std::uint8_t button) {
  menu_.Used(Hand::Pad);
  const MenuKeys& k = menuKeys_;
  if (menu_.Remapping()) {
    if (button == k.Start) {
      menu_.CancelRemap();
    } else if (const std::optional<std::string> name = names_.ButtonName(button)) {
      menu_.ButtonTaken(*name);
    }
    return std::nullopt;
  }
  if (button == k.Start) {
    menu_.Close();
    return std::nullopt;
  }
  const std::optional<MenuInput> input = button == k.PadUp      ? MenuInput::Up
                                         : button == k.PadDown  ? MenuInput::Down
                                         : button == k.PadLeft  ? MenuInput::Left
                                         : button == k.PadRight ? MenuInput::Right
                                         : button == k.A        ? MenuInput::Activate
                                         : button == k.B || button == k.Back
                                             ? MenuInput::Back
                                             : std::optional<MenuInput>();
  if (input) return menu_.Do(*input, Hand::Pad);
  const std::optional<Action> action = bindings_.ForButton(button);
  if (!action) return std::nullopt;
  return Do(*action, 0);
}

std::optional<KeyPress> Comforts::StickPress(const KeyPress& press) {
  if (menu_.Open()) {
    const MenuInput input = press.Key == VK_UP     ? MenuInput::Up
                            : press.Key == VK_DOWN ? MenuInput::Down
                            : press.Key == VK_LEFT ? MenuInput::Left
                                                   : MenuInput::Right;
    return Shown(menu_.Do(input, Hand::Pad));
  }
  menu_.Used(Hand::Pad);
  // The game steers only left and right; a replay steers itself.
  if (Paused() || playing_ || (press.Key != VK_LEFT && press.Key != VK_RIGHT)) return std::nullopt;
  return press;
}

std::optional<KeyPress> Comforts::PointerAt(Pointer what, int x, int y, Hand hand) {
  if (!menu_.Open()) {
    if (what == Pointer::Press) menu_.Used(hand);
    return std::nullopt;
  }
  switch (what) {
    case Pointer::Move:
      menu_.Point(x, y, hand);
      return Shown(std::nullopt);
    case Pointer::Drag:
      menu_.Drag(x, y, hand);
      return Shown(std::nullopt);
    case Pointer::Release:
      return Shown(menu_.Release(x, y, hand));
    case Pointer::Press:
      break;
  }
  return Shown(menu_.Press(x, y, hand));
}

void Comforts::Wheel(int notches, Hand hand) {
  if (!menu_.Open()) return;
  menu_.Wheel(notches, hand);
  repaint_ = true;
}

void Comforts::PadUsed(PadStyle style) {
  menu_.SetPadStyle(style);
}

void Comforts::Resume() {
  if (form_ == nullptr || !Paused()) return;
  pause_.Toggle(form_->DXDraw.Surface());
  PauseChanged();
}

void Comforts::VolumesChanged() {
  volumes_.Apply();
  Debug(settings_->Muted ? "muted" : "volume");
}

void Comforts::ScaleChanged() {
  if (window_ != nullptr)
    window_->SetScaleMode(settings_->IntegerScale ? ScaleMode::Integer : ScaleMode::Fit);
  repaint_ = true;
}

void Comforts::BindingsChanged() {
  bindings_.Load(settings_.Values(), names_, std::cerr);
  Debug("bindings");
}

void Comforts::LanguageChanged() {
  SetLanguage(settings_->Language);
  repaint_ = true;
  Debug("language " + CurrentLanguage());
}

std::optional<KeyPress> Comforts::Do(Action action, TShiftState shift) {
  // Plain functions rather than pointers to members: GCC's bounds check misreads an array of
  // those.
  static constexpr Handler kDoes[] = {
#define VX_ACTION_HANDLER(Id, name, title, keys, buttons, help, key, kshift, script, repeats, \
                          paused, does)                                                       \
  [](Comforts& c, const ActionInfo& a, TShiftState s) { return c.does(a, s); },
      VX_ACTIONS(VX_ACTION_HANDLER)
#undef VX_ACTION_HANDLER
  };
  const ActionInfo& row = Info(action);
  // A paused game holds still: steering and bombs wait for the resume.
  if (Paused() && !row.WhilePaused) return std::nullopt;
  return kDoes[static_cast<std::size_t>(action)](*this, row, shift);
}

std::optional<KeyPress> Comforts::GameKey(const ActionInfo& action, TShiftState shift) {
  // A replay plays its own keys: the player's Escape still ends it.
  if (playing_ && action.Id != Action::kQuit) return std::nullopt;
  return GameKeyFor(action.Id, shift);
}

std::optional<KeyPress> Comforts::TogglePause(const ActionInfo&, TShiftState) {
  if (form_ == nullptr) return std::nullopt;
  // The pause key opens the menu over the held picture, and closes it from any of its pages.
  if (menu_.Open()) {
    menu_.Close();
    return std::nullopt;
  }
  const bool wasPaused = Paused();
  pause_.Toggle(form_->DXDraw.Surface());
  if (!wasPaused) menu_.Show();
  PauseChanged();
  return std::nullopt;
}

void Comforts::PauseChanged() {
  HeldMessage();
  if (sound_ != nullptr) sound_->SetPaused(Paused());
  repaint_ = true;
  Debug(Paused() ? "paused" : "resumed");
}

void Comforts::Message(std::string text) {
  overlay_.Show(std::move(text), now_ ? now_() : 0);
  repaint_ = true;
}

std::optional<KeyPress> Comforts::ToggleMute(const ActionInfo&, TShiftState) {
  Message(volumes_.ToggleMute());
  Debug(settings_->Muted ? "muted" : "unmuted");
  return std::nullopt;
}

std::optional<KeyPress> Comforts::VolumeDown(const ActionInfo&, TShiftState) {
  Message(volumes_.Change(-1));
  Debug("volume");
  return std::nullopt;
}

std::optional<KeyPress> Comforts::VolumeUp(const ActionInfo&, TShiftState) {
  Message(volumes_.Change(1));
  Debug("volume");
  return std::nullopt;
}

const TSurface& Comforts::ShownFrame() const {
  return Paused() ? pause_.Held() : form_->DXDraw.Surface();
}

std::optional<KeyPress> Comforts::Screenshot(const ActionInfo&, TShiftState) {
  if (form_ == nullptr) return std::nullopt;
  // Copied now, written by the saver's worker: its result is told in Idle. A press while the
  // queue is full is dropped.
  if (saver_.Save(ShownFrame(), PicturesFolder(), ShownRunText()))
    shotFrames_.push_back(window_ != nullptr ? window_->Frames() : 0);
  TakeScreenshotResults();
  return std::nullopt;
}

void Comforts::TakeScreenshotResults() {
  for (const ScreenshotResult& result : saver_.TakeResults()) {
    const std::filesystem::path& saved = result.Saved;
    std::optional<long long> frame;
    if (!shotFrames_.empty()) {
      frame = shotFrames_.front();
      shotFrames_.pop_front();
    }
    if (saved.empty()) {
      if (result.Folder.empty())
        std::cerr << Tr(
            "vondrelix: no pictures folder (neither XDG_PICTURES_DIR nor HOME is set): "
            "the screenshot is not saved\n");
      else
        std::cerr << TrFormat("vondrelix: cannot save a screenshot in %s\n",
                              {Utf8Path(result.Folder)});
      Message(Tr("Screenshot not saved"));
    } else {
      // TRANSLATORS: %s is the picture's file name, vondrelix-YYYYMMDD-HHMMSS.png.
      Message(TrFormat("Screenshot saved: %s", {Utf8Path(saved.filename())}));
      // The frame it shows, not the one now: a key script's frame for the runner.
      Debug("screenshot " + Utf8Path(saved), frame);
      OfferScreenshot(saved);
    }
  }
}

std::string Comforts::ShownRunText() const {
  if (!recorder_) return {};
  // Frames do not run while paused: the held picture is the last frame run.
  const std::optional<Replay> run = recorder_->Snapshot();
  return run ? WriteReplay(*run) : std::string();
}

std::optional<KeyPress> Comforts::SaveReplay(const ActionInfo&, TShiftState) {
  Message(SaveReplay());
  return std::nullopt;
}

// F9 and the menu's item: the run so far into the replays folder; what happened, in a line.
std::string Comforts::SaveReplay() {
  const std::filesystem::path saved =
      recorder_ ? SaveRunSoFar(*recorder_) : std::filesystem::path();
  if (saved.empty()) {
    std::cerr << Tr(
        "vondrelix: the replay is not saved (no replays folder, a folder that cannot "
        "be written, or a run too long for a file)\n");
    return Tr("Replay not saved");
  }
  Debug("replay " + Utf8Path(saved));
  OfferReplay(saved);
  // TRANSLATORS: %s is the replay's file name, vondrelix-YYYYMMDD-HHMMSS.vxreplay.
  return TrFormat("Replay saved: %s", {Utf8Path(saved.filename())});
}

void Comforts::HeldMessage() {
  // The menu says "Paused" itself; a pause without it (focus lost) says so in the corner.
  if (Paused())
    // TRANSLATORS: over the picture while the game is paused.
    menu_.Open() ? overlay_.Release() : overlay_.Hold(Tr("Paused"));
  else if (ReplayEnded())
    overlay_.Hold(Tr("Replay ended"));
  else if (playing_)
    overlay_.Hold(Tr("Replay"));
  else
    overlay_.Release();
}

void Comforts::PlayReplay(Replay replay) {
  seed_ = replay.Seed;
  playing_ = std::move(replay);
  nextPress_ = 0;
  replayEnded_ = playing_->Frames == 0;
  HeldMessage();
}

std::optional<int> Comforts::ReplayDepth() const {
  if (!playing_) return std::nullopt;
  return playing_->Depth;
}

std::optional<std::array<int, 2>> Comforts::ReplaySwitchDepths() const {
  if (!playing_) return std::nullopt;
  return playing_->SwitchDepths;
}

void Comforts::RunStarted() {
  if (form_ == nullptr) return;
  const int shown = form_->DXDraw.Surface().BitCount();
  // No surface came up (the display mode failed): the one asked for.
  const int depth = shown == 16 || shown == 24 ? shown : form_->DXDraw.Display.BitCount;
  // The depths switches give: the replay's, else 24 into full screen and the desktop's now into a
  // window, each way in turn from the display the run started on; kept for the whole run so that
  // its replay switches as it did.
  TDXDraw& draw = form_->DXDraw;
  if (!draw.SwitchDepths) {
    const int window = draw.Backend() != nullptr ? draw.Backend()->WindowBitCount() : 24;
    draw.SwitchDepths = draw.Options.Contains(doFullScreen) ? std::array<int, 2>{window, 24}
                                                            : std::array<int, 2>{24, window};
  }
  recorder_.emplace(seed_.value_or(0), depth, *draw.SwitchDepths);
  if (playing_ && playing_->Depth != depth)
    std::cerr << "vondrelix: the replay was recorded at " << playing_->Depth
              << " bits a pixel, this window has " << depth << ": its frames may differ\n";
}

void Comforts::GamePressed(const KeyPress& press) {
  if (recorder_) recorder_->Press(press.Key, press.Shift);
}

std::vector<KeyPress> Comforts::ReplayPressesDue() {
  std::vector<KeyPress> due;
  if (!playing_ || replayEnded_) return due;
  const long long next = (recorder_ ? recorder_->Frames() : 0) + 1;
  const std::vector<KeyEvent>& events = playing_->Events;
  for (; nextPress_ < events.size() && events[nextPress_].Frame <= next; ++nextPress_)
    due.push_back({events[nextPress_].Key, events[nextPress_].Shift});
  return due;
}

void Comforts::FramesRan(long long frames) {
  if (!recorder_) return;
  for (long long i = 0; i < frames; ++i) recorder_->Frame();
  if (playing_ && !replayEnded_ && recorder_->Frames() >= playing_->Frames) {
    replayEnded_ = true;
    HeldMessage();
    repaint_ = true;
    Debug("replay ended");
  }
}

void Comforts::WindowMoved(int left, int top) {
  if (windowKeeper_.Moved(left, top, now_())) SaveSoon();
  repaint_ = true;
}

void Comforts::WindowResized() {
  if (windowKeeper_.Resized(now_())) SaveSoon();
  repaint_ = true;
}

void Comforts::FocusChanged(bool active) {
  if (form_ != nullptr &&
      pause_.FocusChanged(active, settings_->PauseOnFocusLoss, form_->DXDraw.Surface()))
    PauseChanged();
}

void Comforts::DisplaySwitched(bool fullScreen) {
  settings_.Set(&SettingValues::FullScreen, fullScreen);
  windowKeeper_.DisplaySwitched(fullScreen, now_());
}

void Comforts::SaveSoon() {
  saveAt_ = (now_ ? now_() : 0) + kSettleMs;
}

void Comforts::Idle() {
  if (form_ == nullptr) return;
  const std::uint64_t now = now_();
  windowKeeper_.Idle(now);
  TakeScreenshotResults();
  if (Paused() || ReplayEnded()) {
    const bool changing = overlay_.Changing(now);
    // One more showing after a message has faded, to take it away.
    if (repaint_ || changing || fading_) window_->PresentAgain(ShownFrame());
    fading_ = changing;
    repaint_ = false;
  }
  if (saveAt_ != 0 && now >= saveAt_) {
    windowKeeper_.Remember();
    saveAt_ = 0;
    settings_.Save(std::cerr);
  }
}

void Comforts::Quit() {
  windowKeeper_.Remember();
  settings_.Save(std::cerr);
}

void Comforts::Debug(const std::string& what, std::optional<long long> frame) const {
  if (!log_.On()) return;
  if (!frame) frame = window_ != nullptr ? window_->Frames() : 0LL;
  log_.Line(what,
            {*frame, seed_.value_or(0), form_ != nullptr ? form_->DXDraw.Surface().BitCount() : 0,
             Paused(), sound_ != nullptr ? sound_->MixerState() : "off"});
}

}  // namespace vx
