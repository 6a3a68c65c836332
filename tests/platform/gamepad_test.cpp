// Gamepads through the real event path: SDL's virtual controllers, plugged into the running
// application, their events read from SDL's queue by the application's own loop and handed to
// the window's key handler.
#include "platform/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/mainform.h"
#include "game/sound_steps.h"
#include "game/state.h"
#include "platform/application.h"
#include "platform/headless/silent_sound.h"
#include "platform/sdl_keys.h"
#include "port/i18n.h"
#include "tests/environment.h"
#include "tests/platform/comforted_application.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

// A controller as SDL sees a real one: every button and axis of the game-controller layout.
// SDL reads its state when the queue is pumped, so a press and its release need a pump between.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) throw std::runtime_error(SDL_GetError());
    id_ = SDL_JoystickGetDeviceInstanceID(index);
    joystick_ = SDL_JoystickOpen(index);
    if (joystick_ == nullptr) throw std::runtime_error(SDL_GetError());
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void StickX(Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, value);
  }
  void StickY(Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, value);
  }
  void Unplug() {
    if (joystick_ == nullptr) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
  }

 private:
  SDL_JoystickID id_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// The application started over SDL's dummy video driver, run one batch of events at a time.
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver's window never gets the input focus that SDL otherwise waits for before
    // it passes controller input on.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0)
        << SDL_GetError();
    ResetGameState();
    started = std::make_unique<ComfortedApplication>(sound.Engine());
    application = &started->application;
    ASSERT_TRUE(application->Start());
    ASSERT_TRUE(application->HandleEvents());
  }
  void TearDown() override {
    if (started) {
      EXPECT_EQ(application->Finish(), 0);
    }
    started.reset();
    SDL_Quit();
    // A language the menu chose stays the process's: the next test starts in English.
    SetLanguage("en");
  }
  // What the window makes of the events SDL has now: false once it is closing.
  bool Pump() { return application->HandleEvents(); }

  SilentSound sound;
  std::unique_ptr<ComfortedApplication> started;
  TApplication* application = nullptr;
};

// The browser page's touch controls queue actions: each acts as its key, through the same
// handler, in the order queued with the keys.
TEST_F(GamepadTest, QueuedActionsActAsTheirKeys) {
  ASSERT_NE(ActionEventType(), static_cast<std::uint32_t>(-1));
  JetHeading = false;
  BombActive = false;
  ASSERT_TRUE(PushAction(Action::kRight));
  EXPECT_TRUE(Pump());
  EXPECT_TRUE(JetHeading);
  EXPECT_FALSE(BombActive);
  // Steer and bomb at once: both in one batch of events.
  ASSERT_TRUE(PushAction(Action::kLeft));
  ASSERT_TRUE(PushAction(Action::kBomb));
  EXPECT_TRUE(Pump());
  EXPECT_FALSE(JetHeading);
  EXPECT_TRUE(BombActive);
  // Pause holds the game still: steering waits, and quitting still quits.
  ASSERT_TRUE(PushAction(Action::kPause));
  EXPECT_TRUE(Pump());
  EXPECT_TRUE(started->comforts.Paused());
  ASSERT_TRUE(PushAction(Action::kRight));
  EXPECT_TRUE(Pump());
  EXPECT_FALSE(JetHeading);
  ASSERT_TRUE(PushAction(Action::kQuit));
  EXPECT_FALSE(Pump());
}

struct ButtonCase {
  const char* name;
  SDL_GameControllerButton button;
  bool heading;  // JetHeading after the press, from false
  bool bomb;     // a bomb released
  bool menu;     // paused under the menu
};

TEST_F(GamepadTest, ButtonsActAsTheirKeysOnPressAndReleaseChangesNothing) {
  const ButtonCase cases[] = {
      {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, false, false},
      {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, false, false, false},
      {"A", SDL_CONTROLLER_BUTTON_A, false, true, false},
      {"B", SDL_CONTROLLER_BUTTON_B, false, true, false},
      {"X", SDL_CONTROLLER_BUTTON_X, false, false, false},
      {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, false, false, false},
      {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, false, false},
      {"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, false, false},
      {"guide", SDL_CONTROLLER_BUTTON_GUIDE, false, false, false},
      // The display switch is the menu's: Start and Y open it, and close it again.
      {"Start", SDL_CONTROLLER_BUTTON_START, false, false, true},
      {"Y", SDL_CONTROLLER_BUTTON_Y, false, false, true},
  };
  VirtualPad pad;
  ASSERT_TRUE(Pump());
  const Comforts& comforts = started->comforts;
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    JetHeading = false;
    BombActive = false;
    ASSERT_EQ(MainForm->BorderStyle, bsNone);  // full screen
    pad.Button(c.button, true);
    EXPECT_TRUE(Pump());
    EXPECT_EQ(JetHeading, c.heading);
    EXPECT_EQ(BombActive, c.bomb);
    if (c.bomb) {
      EXPECT_EQ(BombY, 60);
    }
    EXPECT_EQ(comforts.Menu().Open(), c.menu);
    EXPECT_EQ(comforts.Paused(), c.menu);
    EXPECT_EQ(MainForm->BorderStyle, bsNone);
    // Let go, as a released key: nothing changes.
    JetHeading = !c.heading;
    pad.Button(c.button, false);
    EXPECT_TRUE(Pump());
    EXPECT_EQ(JetHeading, !c.heading);
    if (c.menu) {
      pad.Button(c.button, true);  // and back to play
      EXPECT_TRUE(Pump());
      pad.Button(c.button, false);
      EXPECT_TRUE(Pump());
      EXPECT_FALSE(comforts.Menu().Open());
      EXPECT_FALSE(comforts.Paused());
    }
  }
}

// Back asks first: B (or No) goes back to play; Yes quits. A test of its own, since the window
// is gone afterwards.
TEST_F(GamepadTest, BackAsksBeforeItClosesTheWindow) {
  VirtualPad pad;
  ASSERT_TRUE(Pump());
  const Comforts& comforts = started->comforts;
  const auto press = [&](SDL_GameControllerButton button) {
    pad.Button(button, true);
    const bool on = Pump();
    pad.Button(button, false);
    return Pump() && on;
  };
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_BACK));
  EXPECT_TRUE(comforts.Paused());
  EXPECT_EQ(comforts.Menu().Current(), Menu::Page::ConfirmQuit);
  EXPECT_EQ(comforts.Menu().View().Title, "Quit?");
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_B));
  EXPECT_FALSE(comforts.Menu().Open());
  EXPECT_FALSE(comforts.Paused());
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_BACK));
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_A));  // No, the first answer
  EXPECT_FALSE(comforts.Paused());
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_BACK));
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_FALSE(Pump());
}

// The pad alone works the whole menu: Start opens it, the d-pad and the stick go round every
// item, left and right change a value, A chooses, a button is remapped, B goes back, Start closes.
TEST_F(GamepadTest, ThePadReachesEveryItemOfTheMenu) {
  VirtualPad pad;
  ASSERT_TRUE(Pump());
  const Comforts& comforts = started->comforts;
  const Menu& menu = comforts.Menu();
  const auto press = [&](SDL_GameControllerButton button) {
    pad.Button(button, true);
    const bool on = Pump();
    pad.Button(button, false);
    return Pump() && on;
  };
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_START));
  ASSERT_TRUE(menu.Open());
  std::vector<Menu::Item> seen;
  for (int i = 0; i < 11; ++i) {
    seen.push_back(menu.Selected());
    ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  }
  using Item = Menu::Item;
  EXPECT_EQ(seen,
            (std::vector<Item>{Item::Resume, Item::MusicVolume, Item::EffectsVolume, Item::Mute,
                               Item::FullScreen, Item::IntegerScale, Item::PauseOnFocusLoss,
                               Item::Language, Item::Controls, Item::SaveReplay, Item::Quit}));
  EXPECT_EQ(menu.Selected(), Item::Resume);
  // The stick moves as the d-pad does, once per push past a third of its travel.
  pad.StickY(20000);
  ASSERT_TRUE(Pump());
  pad.StickY(25000);
  ASSERT_TRUE(Pump());
  EXPECT_EQ(menu.Selected(), Item::MusicVolume);
  pad.StickY(0);
  ASSERT_TRUE(Pump());
  pad.StickX(-20000);
  ASSERT_TRUE(Pump());
  EXPECT_EQ(comforts.Settings()->MusicVolume, 9);
  pad.StickX(0);
  ASSERT_TRUE(Pump());
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  EXPECT_EQ(comforts.Settings()->EffectsVolume, 9);
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(comforts.Settings()->Muted);
  EXPECT_NE(menu.View().Footer.find("A select"), std::string::npos) << "the hints are the pad's";
  // The language: left from the system's goes round to the last translation.
  SetLocaleFolder(VX_LOCALE_DIR);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  ASSERT_EQ(menu.Selected(), Item::Language);
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  EXPECT_EQ(comforts.Settings()->Language, "de");
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
  EXPECT_EQ(comforts.Settings()->Language, "system");
  // Controls: Bomb (the third line) takes X; Start would have cancelled.
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  ASSERT_EQ(menu.Selected(), Item::Controls);
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_A));
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_A));
  ASSERT_TRUE(menu.Remapping());
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_X));
  EXPECT_FALSE(menu.Remapping());
  EXPECT_EQ(comforts.Settings()->Buttons[static_cast<std::size_t>(Action::kBomb)], Names{"x"});
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_B));
  EXPECT_EQ(menu.Current(), Menu::Page::Main);
  ASSERT_TRUE(press(SDL_CONTROLLER_BUTTON_START));
  EXPECT_FALSE(menu.Open());
  EXPECT_FALSE(comforts.Paused());
}

TEST_F(GamepadTest, TheLeftStickSteersPastAThirdOfItsTravelAndKeepsTheHeadingWhenLetGo) {
  struct Step {
    const char* name;
    Sint16 x;
    bool heading;  // JetHeading afterwards
  } steps[] = {
      {"within the dead zone to the right", 10000, false},
      {"past a third to the right", 11000, true},
      {"back to the middle", 0, true},
      {"within the dead zone to the left", -10000, true},
      {"all the way left", -32768, false},
      {"half way back, still past a third", -16000, false},
      {"straight across to the right", 32767, true},
      {"let go", 0, true},
  };
  VirtualPad pad;
  JetHeading = false;
  for (const Step& s : steps) {
    pad.StickX(s.x);
    ASSERT_TRUE(Pump()) << s.name;
    EXPECT_EQ(JetHeading, s.heading) << s.name;
  }
  // Held to one side, it presses once: a key press in between is not undone.
  pad.StickX(-20000);
  ASSERT_TRUE(Pump());
  EXPECT_FALSE(JetHeading);
  JetHeading = true;
  pad.StickX(-21000);
  ASSERT_TRUE(Pump());
  EXPECT_TRUE(JetHeading);
}

TEST_F(GamepadTest, PluggedInMidGameUnpluggedWithADirectionHeldAndSeveralAtOnce) {
  // The game is already in play: the intro cut short, its last frames run.
  PhaseTimer = 3;
  for (int frame = 0; frame < 10; ++frame) MainForm->DXTimer.Tick(SDL_GetTicks64());
  ASSERT_FALSE(IntroActive);
  JetHeading = true;
  BombActive = false;
  auto first = std::make_unique<VirtualPad>();
  ASSERT_TRUE(Pump());
  first->StickX(-30000);
  ASSERT_TRUE(Pump());
  EXPECT_FALSE(JetHeading);
  // A second controller joins; each steers.
  VirtualPad second;
  ASSERT_TRUE(Pump());
  second.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  ASSERT_TRUE(Pump());
  EXPECT_TRUE(JetHeading);
  first->StickX(0);
  ASSERT_TRUE(Pump());
  first->StickX(-30000);
  ASSERT_TRUE(Pump());
  EXPECT_FALSE(JetHeading);
  // The first is pulled out with its stick held left: the jet keeps its heading, as after a
  // released key, and the other still plays.
  first->Unplug();
  ASSERT_TRUE(Pump());
  EXPECT_FALSE(JetHeading);
  first.reset();
  second.Button(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_TRUE(Pump());
  EXPECT_TRUE(BombActive);
  second.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  ASSERT_TRUE(Pump());
  second.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  ASSERT_TRUE(Pump());
  EXPECT_TRUE(JetHeading);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// The buttons through the comforts, as the program has them: remapped in the settings file,
// Y pausing. The player's own settings folder is never read: the test has one of its own.
TEST(GamepadComforts, ARemappedBombButtonReplacesTheOldOneAndYPauses) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "vondrelix");
  std::ofstream(dir.path() / "vondrelix" / "settings.ini") << "pad_bomb = x\n";
  const std::string config = dir.path().string();
  const ScopedEnvironment setConfig("XDG_CONFIG_HOME", config.c_str());
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0)
      << SDL_GetError();
  ResetGameState();
  {
    SilentSound sound;
    ComfortedApplication started(sound.Engine());
    Comforts& comforts = started.comforts;
    TApplication& application = started.application;
    ASSERT_TRUE(application.Start());
    VirtualPad pad;
    ASSERT_TRUE(application.HandleEvents());
    const auto press = [&](SDL_GameControllerButton button) {
      pad.Button(button, true);
      EXPECT_TRUE(application.HandleEvents());
      pad.Button(button, false);
      EXPECT_TRUE(application.HandleEvents());
    };
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(BombActive) << "A still drops a bomb";
    press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(BombActive) << "X, the bomb button now, dropped none";
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_TRUE(comforts.Paused());
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_FALSE(comforts.Paused());
    EXPECT_EQ(application.Finish(), 0);
  }
  SDL_Quit();
}

}  // namespace
}  // namespace vx
