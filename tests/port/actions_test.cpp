// The action table and what is made from it: the settings' key lines, the bindings and their
// warnings, and the comforts' rules for each action, without SDL.
#include "port/actions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/mainform.h"
#include "port/bindings.h"
#include "port/comforts.h"
#include "port/settings.h"
#include "tests/environment.h"
#include "tests/port/fake_key_names.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

const FakeKeyNames kNames;

std::int32_t KeyNumber(const char* name) {
  return *kNames.Key(name);
}

TEST(ActionTable, EveryActionHasItsKeyAndButtonLinesWithItsDefaults) {
  const auto table = GameSettingsTable();
  for (const ActionInfo& action : kActionTable) {
    const std::string pad = "pad_" + std::string(action.Name);
    int keys = 0, buttons = 0;
    for (const SettingInfo& row : table) {
      if (row.Name == action.Name) {
        ++keys;
        EXPECT_EQ(row.Kind, SettingKind::kKeys) << action.Name;
        EXPECT_EQ(row.Default, action.Keys) << action.Name;
      }
      if (row.Name == pad) {
        ++buttons;
        EXPECT_EQ(row.Kind, SettingKind::kButtons) << action.Name;
        EXPECT_EQ(row.Default, action.Buttons) << action.Name;
      }
    }
    EXPECT_EQ(keys, 1) << action.Name;
    EXPECT_EQ(buttons, 1) << action.Name;
    EXPECT_EQ(ActionNamed(action.Name), action.Id) << action.Name;
    // The game's own actions are the ones a key script can name.
    EXPECT_EQ(action.GameKey != 0, !action.Script.empty()) << action.Name;
  }
  EXPECT_FALSE(ActionNamed("loudness"));
}

// A key or button claimed by more than one action is said once, naming them; the first in the
// table's order acts.
TEST(Bindings, AKeyBoundTwiceIsWarnedOfOnce) {
  struct Case {
    std::vector<std::pair<Action, std::vector<std::string>>> Keys;
    std::string Warning;  // empty: none
    std::optional<Action> SpaceDoes;
  } cases[] = {
      {{}, "", Action::kBomb},
      {{{Action::kLeft, {"Space"}}},
       "one key is bound to left, bomb; it does left\n",
       Action::kLeft},
      {{{Action::kLeft, {"Space"}}, {Action::kRight, {"Space"}}, {Action::kQuit, {"Space"}}},
       "one key is bound to left, right, bomb, quit; it does left\n",
       Action::kLeft},
      // The same key twice in one action's list is no conflict.
      {{{Action::kBomb, {"Space", "Space"}}}, "", Action::kBomb},
  };
  for (const Case& c : cases) {
    Settings settings(kNames);
    for (const auto& [action, keys] : c.Keys) settings.SetKeys(action, keys);
    std::ostringstream warnings;
    Bindings bindings;
    bindings.Load(settings.Values(), kNames, warnings);
    EXPECT_EQ(warnings.str(), c.Warning.empty() ? "" : "vondrelix: " + c.Warning);
    EXPECT_EQ(bindings.ForKey(KeyNumber("Space"), false), c.SpaceDoes);
  }
  Settings buttons(kNames);
  buttons.SetButtons(Action::kPause, {"a"});
  std::ostringstream warnings;
  Bindings bindings;
  bindings.Load(buttons.Values(), kNames, warnings);
  EXPECT_EQ(warnings.str(),
            "vondrelix: one gamepad button is bound to bomb, pause; it does bomb\n");
}

TEST(Settings, TypedValuesAreHeldToTheirRowsAndEachChangeIsTold) {
  Settings settings(kNames);
  int told = 0;
  settings.OnChange = [&] { ++told; };
  EXPECT_TRUE(settings->FullScreen);
  EXPECT_EQ(settings->MusicVolume, 10);
  EXPECT_FALSE(settings->WindowX);
  settings.Set(&SettingValues::MusicVolume, 14);
  EXPECT_EQ(settings->MusicVolume, 10);  // held to 0 to 10
  settings.Set(&SettingValues::EffectsVolume, -3);
  EXPECT_EQ(settings->EffectsVolume, 0);
  settings.Set(&SettingValues::WindowX, Position(-40));
  EXPECT_EQ(settings.File().Get("window_x"), "-40");
  settings.Set(&SettingValues::WindowWidth, 12);
  EXPECT_EQ(settings.File().Get("window_width"), "160");
  EXPECT_EQ(told, 4);
  // An override holds for this run and is not told: the file keeps the player's value.
  settings.Override(&SettingValues::FullScreen, false);
  EXPECT_FALSE(settings->FullScreen);
  EXPECT_EQ(told, 4);
  EXPECT_EQ(settings.File().Render().find("fullscreen = off"), std::string::npos);
  settings.SetKeys(Action::kBomb, {"Z", ","});
  EXPECT_EQ(settings.File().Get("bomb"), "Z, Comma");
  EXPECT_EQ(settings->Keys[static_cast<std::size_t>(Action::kBomb)], (Names{"Z", "Comma"}));
}

// The window system and the sound as the comforts see them, recording what they are asked.
struct FakeWindow final : ComfortsWindow {
  long long Frames() const override { return frames; }
  TWindowPlacement Placement() override { return placement; }
  void SetPlacement(const TWindowPlacement& p) override { placement = p; }
  void MoveTo(int left, int top) override {
    placement.Left = left;
    placement.Top = top;
  }
  bool Placeable() override { return true; }
  std::vector<DisplayArea> Displays() override {
    return {{{0, 0, 1920, 1080}, {0, 0, 1920, 1050}}};
  }
  bool PresentAgain(const TSurface&) override {
    ++presented;
    return true;
  }
  void SetScaleMode(ScaleMode) override {}
  long long frames = 1;
  TWindowPlacement placement;
  int presented = 0;
};

struct FakeSound final : SoundControls {
  void SetVolumes(int m, int e) override {
    music = m;
    effects = e;
  }
  void SetPaused(bool p) override { paused = p; }
  std::string MixerState() const override { return "fake"; }
  int music = -1, effects = -1;
  bool paused = false;
};

// The form's pictures are not looked at here: each decodes to nothing.
TBitmap NoPicture(const std::uint8_t*, std::size_t) {
  return {};
}

class ComfortsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetPictureDecoder(&NoPicture); }
  void SetUp() override {
    comforts.Attach(form, window, &sound, [this] { return now; });
  }
  std::optional<KeyPress> Press(const char* key, TShiftState shift = 0, bool repeat = false) {
    return comforts.KeyDown(KeyNumber(key), shift, repeat);
  }
  FakeKeyNames names;
  Comforts comforts{ProgramOptions{}, names};
  TMainForm form;
  FakeWindow window;
  FakeSound sound;
  std::uint64_t now = 10000;
};

TEST_F(ComfortsTest, EachActionDoesWhatItsRowSays) {
  struct Case {
    const char* Key;
    TShiftState Shift;
    bool Repeat;
    std::optional<std::uint16_t> GameKey;  // handed to the game
    TShiftState GameShift;
  } cases[] = {
      {"Left", 0, false, VK_LEFT, 0},
      {"Right", ssShift, true, VK_RIGHT, ssShift},  // the game's keys repeat, modifiers kept
      {"Space", 0, false, VK_SPACE, 0},
      {"Return", ssAlt, false, VK_RETURN, ssAlt},
      {"Return", 0, false, std::nullopt, 0},  // Enter without Alt is no action
      {"Escape", 0, false, VK_ESCAPE, 0},
      {"M", 0, true, std::nullopt, 0},  // mute acts on the press alone: this repeat is nothing
      {"F12", 0, true, std::nullopt, 0},
      {"Q", 0, false, std::nullopt, 0},  // bound to nothing
  };
  for (const Case& c : cases) {
    const std::optional<KeyPress> press = Press(c.Key, c.Shift, c.Repeat);
    ASSERT_EQ(press.has_value(), c.GameKey.has_value()) << c.Key;
    if (!press) continue;
    EXPECT_EQ(press->Key, *c.GameKey) << c.Key;
    EXPECT_EQ(press->Shift, c.GameShift) << c.Key;
  }
  EXPECT_FALSE(comforts.Settings()->Muted);
  EXPECT_EQ(sound.music, 10);
}

// The pause key opens the menu over the held picture: the keys work the menu, none reaches the
// game, and the pause key again resumes.
TEST_F(ComfortsTest, ThePauseKeyHoldsTheGameUnderTheMenu) {
  EXPECT_FALSE(Press("P"));
  EXPECT_TRUE(comforts.Paused());
  EXPECT_TRUE(comforts.Menu().Open());
  EXPECT_TRUE(sound.paused);
  EXPECT_FALSE(Press("Left"));
  EXPECT_FALSE(comforts.StickPress({VK_LEFT, 0}));
  comforts.Idle();
  EXPECT_GE(window.presented, 1);  // the held picture shown under the menu
  EXPECT_FALSE(Press("P"));
  EXPECT_FALSE(comforts.Paused());
  EXPECT_FALSE(comforts.Menu().Open());
  EXPECT_FALSE(sound.paused);
  EXPECT_TRUE(Press("Left"));
}

// Paused with no menu (the focus lost): steering and bombs wait; quitting and the display switch
// reach the game.
TEST_F(ComfortsTest, PausedOnlyQuitAndTheDisplaySwitchReachTheGame) {
  const_cast<Settings&>(comforts.Settings()).Set(&SettingValues::PauseOnFocusLoss, true);
  comforts.FocusChanged(false);
  ASSERT_TRUE(comforts.Paused());
  EXPECT_FALSE(comforts.Menu().Open());
  EXPECT_FALSE(Press("Left"));
  EXPECT_FALSE(Press("Space"));
  EXPECT_FALSE(comforts.StickPress({VK_LEFT, 0}));
  EXPECT_TRUE(Press("Escape"));
  EXPECT_TRUE(Press("Return", ssAlt));
  comforts.FocusChanged(true);
  EXPECT_FALSE(comforts.Paused());
  EXPECT_TRUE(Press("Left"));
}

TEST_F(ComfortsTest, VolumeKeysUnmuteAndStopAtTheEnds) {
  EXPECT_FALSE(Press("M"));
  EXPECT_TRUE(comforts.Settings()->Muted);
  EXPECT_EQ(sound.music, 0);
  EXPECT_EQ(comforts.Messages().At(now).Text, "Muted");
  for (int i = 0; i < 4; ++i) Press("-", 0, i > 0);
  EXPECT_FALSE(comforts.Settings()->Muted);
  EXPECT_EQ(sound.music, 6);
  EXPECT_EQ(sound.effects, 6);
  EXPECT_EQ(comforts.Messages().At(now).Text, "Volume 60 %");
  for (int i = 0; i < 9; ++i) Press("+");
  EXPECT_EQ(sound.music, 10);
  EXPECT_EQ(comforts.Messages().At(now).Text, "Volume 100 %");
}

// A pause the focus loss made ends when the focus comes back; one the player made does not.
TEST_F(ComfortsTest, FocusLossPausesOnlyWhenAskedAndGivesBackOnlyItsOwnPause) {
  comforts.FocusChanged(false);
  EXPECT_FALSE(comforts.Paused());  // pause_on_focus_loss is off by default
  Settings& settings = const_cast<Settings&>(comforts.Settings());
  settings.Set(&SettingValues::PauseOnFocusLoss, true);
  comforts.FocusChanged(false);
  EXPECT_TRUE(comforts.Paused());
  comforts.FocusChanged(true);
  EXPECT_FALSE(comforts.Paused());
  Press("P");  // the player's pause, with its menu
  comforts.FocusChanged(false);
  comforts.FocusChanged(true);
  EXPECT_TRUE(comforts.Paused());
}

// F12 with no home at all: the line says what is missing, and the picture says it was not saved.
TEST_F(ComfortsTest, AScreenshotWithNoPicturesFolderSaysWhatIsMissing) {
  const ScopedEnvironment home("HOME", nullptr);
  const ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Press("F12"));
  // The saver works off the frame's thread: its result is told in a later pass.
  for (int pass = 0; pass < 1000 && comforts.Messages().At(now).Text.empty(); ++pass) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    comforts.Idle();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)"),
            std::string::npos)
      << said;
  EXPECT_EQ(comforts.Messages().At(now).Text, "Screenshot not saved");
}

// Every action bound to one key (a file of "X = Space" lines): that key does the first of them,
// one line says so, and Escape still ends the game.
TEST(ComfortsLockOut, EscapeQuitsWhateverTheBindings) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "vondrelix");
  {
    std::ofstream file(dir.path() / "vondrelix" / "settings.ini");
    for (const ActionInfo& action : kActionTable) file << action.Name << " = Space\n";
  }
  const ScopedEnvironment config("XDG_CONFIG_HOME", dir.path().c_str());
  const FakeKeyNames names;
  testing::internal::CaptureStderr();
  Comforts comforts(ProgramOptions{}, names);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("one key is bound to left, right, bomb, quit, switch_display, pause"),
            std::string::npos)
      << warnings;
  const std::optional<KeyPress> space = comforts.KeyDown(*names.Key("Space"), 0);
  ASSERT_TRUE(space);
  EXPECT_EQ(space->Key, VK_LEFT);
  const std::optional<KeyPress> escape = comforts.KeyDown(*names.Key("Escape"), 0);
  ASSERT_TRUE(escape);
  EXPECT_EQ(escape->Key, VK_ESCAPE);
}

// The display switch is the player's choice: it is kept as it happens, written once it settles.
TEST_F(ComfortsTest, TheDisplaySwitchIsKeptWhereItHappens) {
  comforts.DisplaySwitched(false);
  EXPECT_FALSE(comforts.Settings()->FullScreen);
  EXPECT_TRUE(comforts.Settings().File().Changed());
  comforts.DisplaySwitched(true);
  EXPECT_TRUE(comforts.Settings()->FullScreen);
}

}  // namespace
}  // namespace vx
