// What a player expects of a port beyond the game itself: settings that last between runs,
// pause, mute and volume, remapped keys and buttons, screenshots and the messages that say so.
// Every key, button and touch comes here first; the game's own keys go on to its key handler,
// so its rules stay in one place. platform/ hands in the window, the sound and the clock.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "port/actions.h"
#include "port/bindings.h"
#include "port/debug_log.h"
#include "port/menu.h"
#include "port/messages.h"
#include "port/options.h"
#include "port/pause.h"
#include "port/replay.h"
#include "port/screenshot.h"
#include "port/screenshot_saver.h"
#include "port/settings.h"
#include "port/volumes.h"
#include "port/window_keeper.h"

namespace vx {

class TMainForm;

class Comforts final : private MenuHost {
 public:
  // Reads the settings file; the command line's options override it for this run only. A fixed
  // seed (tests) is kept; else one is chosen from the clock, for the run's replay.
  Comforts(const ProgramOptions& options, const KeyNames& names,
           std::optional<std::uint32_t> fixedSeed = std::nullopt);

  const vx::Settings& Settings() const { return settings_; }
  ScreenSettings Screen() const;
  // The plain arguments the game reads its audio output from: the command line's, else the
  // remembered output's number.
  std::vector<std::string> GameArguments(const std::vector<std::string>& plain) const;
  std::optional<std::uint32_t> Seed() const { return seed_; }
  // The message layer platform/ draws over the picture.
  const Overlay& Messages() const { return overlay_; }
  // The pause menu, which platform/ draws over the picture too.
  const vx::Menu& Menu() const { return menu_; }

  // The window, the game and the sound (null without), once made; nowMs is the clock every
  // later call is timed by.
  void Attach(TMainForm& form, ComfortsWindow& window, SoundControls* sound,
              std::function<std::uint64_t()> nowMs);

  // A key (SDL's number) with the modifiers held: the game's key press to hand on, if it is one
  // of the game's. A key held down repeats the actions that repeat.
  std::optional<KeyPress> KeyDown(std::int32_t key, TShiftState shift, bool repeat = false);
  std::optional<KeyPress> ButtonDown(std::uint8_t button);
  // An action pressed by neither key nor button (the page's touch controls).
  std::optional<KeyPress> ActionDown(Action action) {
    menu_.Used(Hand::Touch);
    return Shown(Do(action, 0));
  }
  // A press of the gamepad's stick (VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN): the menu's moves while
  // it is open, steering in play, none while paused.
  std::optional<KeyPress> StickPress(const KeyPress& press);
  // The mouse or a finger, at a point of the 640 x 480 picture: it works the menu while the menu
  // is open (a click or tap, a move with the button held, the wheel's notches).
  enum class Pointer { Move, Press, Drag, Release };
  std::optional<KeyPress> PointerAt(Pointer what, int x, int y, Hand hand);
  void Wheel(int notches, Hand hand);
  // Rows no shorter than this in the menu, in picture pixels (the page's touch screen, where a
  // finger needs them taller than the picture's scale makes them); 0: the desktop's layout.
  void MenuRowsAtLeast(int pixels) {
    menu_.SetMinRow(pixels);
    repaint_ = true;
  }
  // The page's Back (the browser's, a phone's back gesture): one level up in the menu, as
  // Escape is there; the menu closes from its first page.
  void MenuBack() {
    if (menu_.Open()) Shown(menu_.Do(MenuInput::Back, menu_.LastHand()));
  }
  // The gamepad last used goes by its maker's names in the hints.
  void PadUsed(PadStyle style);
  // The hints for play, in the words of the last hand used (the page's help line).
  std::string PlayHints(bool withFullScreen) const { return menu_.PlayHints(withFullScreen); }

  void WindowMoved(int left, int top);
  void WindowResized();
  // The picture must be shown again (exposed, restored, shown).
  void WindowExposed() { repaint_ = true; }
  void FocusChanged(bool active);
  // Alt+Enter (or what is bound to it) switched the display: the player's choice lasts.
  void DisplaySwitched(bool fullScreen);

  // While paused the frame clock does not tick.
  bool Paused() const { return pause_.Paused(); }
  // Once a pass of the message loop: a paused picture and its messages kept on the screen, and
  // the settings written once a change has settled.
  void Idle();
  // The window is closing: its place and state are remembered.
  void Quit();

  // Replays. Play one instead of the player's game keys (before Attach): its seed and depth
  // start the game, its presses go in at their frames, and the player's P and Escape still act.
  void PlayReplay(Replay replay);
  std::optional<int> ReplayDepth() const;
  std::optional<std::array<int, 2>> ReplaySwitchDepths() const;
  // The game has started: its run is recorded from here, at the frame surface's depth.
  void RunStarted();
  // A key press the game is handed (the player's or the replay's), before the frame to come.
  void GamePressed(const KeyPress& press);
  // The presses the replay has before the frame to come.
  std::vector<KeyPress> ReplayPressesDue();
  // Game frames the clock has run (a pass that could not draw is none).
  void FramesRan(long long frames);
  // The replay played to its end: the last frame holds and the clock does not tick.
  bool ReplayEnded() const { return playing_ && replayEnded_; }
  // The run so far, or null before the game has started.
  const Recorder* Run() const { return recorder_ ? &*recorder_ : nullptr; }
  // The replay of the run up to the frame shown (the held one while paused) as text; empty when
  // there is none.
  std::string ShownRunText() const;

 private:
  // What the menu asks of the comforts.
  void Resume() override;
  void VolumesChanged() override;
  void ScaleChanged() override;
  void BindingsChanged() override;
  void LanguageChanged() override;
  bool CanSaveReplay() const override { return recorder_.has_value(); }
  std::string SaveReplay() override;
  std::optional<KeyPress> MenuKey(std::int32_t key, TShiftState shift, bool repeat);
  std::optional<KeyPress> MenuButton(std::uint8_t button);
  // Any change the menu shows is shown at once over the held picture.
  std::optional<KeyPress> Shown(std::optional<KeyPress> press) {
    repaint_ = true;
    return press;
  }

  using Handler = std::optional<KeyPress> (*)(Comforts&, const ActionInfo&, TShiftState);
  std::optional<KeyPress> Do(Action action, TShiftState shift);
  std::optional<KeyPress> GameKey(const ActionInfo& action, TShiftState shift);
  std::optional<KeyPress> TogglePause(const ActionInfo&, TShiftState);
  std::optional<KeyPress> ToggleMute(const ActionInfo&, TShiftState);
  std::optional<KeyPress> VolumeDown(const ActionInfo&, TShiftState);
  std::optional<KeyPress> VolumeUp(const ActionInfo&, TShiftState);
  std::optional<KeyPress> Screenshot(const ActionInfo&, TShiftState);
  std::optional<KeyPress> SaveReplay(const ActionInfo&, TShiftState);
  void HeldMessage();
  void TakeScreenshotResults();
  void PauseChanged();
  void Message(std::string text);
  void SaveSoon();
  void Debug(const std::string& what, std::optional<long long> frame = std::nullopt) const;
  const TSurface& ShownFrame() const;

  // The menu's own keys and buttons, which work in the menu whatever is bound to them.
  struct MenuKeys {
    std::optional<std::int32_t> Up, Down, Left, Right, Return, KeypadEnter, Space, Escape,
        Backspace;
    std::optional<std::uint8_t> PadUp, PadDown, PadLeft, PadRight, A, B, Start, Back;
  };

  const KeyNames& names_;
  MenuKeys menuKeys_;
  vx::Settings settings_;
  Bindings bindings_;
  vx::Menu menu_{settings_, names_, *this};
  Overlay overlay_;
  Pause pause_;
  Volumes volumes_{settings_};
  WindowKeeper windowKeeper_{settings_};
  DebugLog log_;
  std::optional<std::uint32_t> seed_;
  std::optional<std::int32_t> escape_;  // the Escape key, which quits in play whatever is bound
  TMainForm* form_ = nullptr;
  ComfortsWindow* window_ = nullptr;
  SoundControls* sound_ = nullptr;
  std::function<std::uint64_t()> now_;
  bool repaint_ = false;
  bool fading_ = false;
  std::uint64_t saveAt_ = 0;  // 0: nothing waiting
  std::optional<Recorder> recorder_;
  std::optional<Replay> playing_;
  std::size_t nextPress_ = 0;
  bool replayEnded_ = false;
  ScreenshotSaver saver_;
  std::deque<long long> shotFrames_;  // the frame shown at each screenshot still being written
};

}  // namespace vx
