// The comfort keys through SDL: SDL's key and button names bound by the settings, a held key's
// repeats, the message's picture, and a paused run through the application's own loop.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "game/state.h"
#include "platform/application.h"
#include "platform/headless/silent_sound.h"
#include "platform/overlay.h"
#include "platform/sdl_keys.h"
#include "port/bindings.h"
#include "port/settings.h"
#include "tests/environment.h"
#include "tests/platform/comforted_application.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

Bindings BindingsWith(const std::string& text) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  std::ofstream(path) << text;
  static const SdlKeyNames names;
  Settings settings(names);
  std::ostringstream errors;
  settings.Load(path, errors);
  EXPECT_EQ(errors.str(), "");
  Bindings bindings;
  bindings.Load(settings.Values(), names, errors);
  return bindings;
}

struct KeyCase {
  SDL_Keycode Key;
  std::uint16_t Modifiers;
  std::optional<Action> Does;
};

TEST(Bindings, TheDefaultKeys) {
  const Bindings bindings = BindingsWith("");
  const KeyCase cases[] = {
      {SDLK_LEFT, 0, Action::kLeft},
      {SDLK_RIGHT, KMOD_LSHIFT, Action::kRight},  // the game's keys act with any modifier
      {SDLK_SPACE, 0, Action::kBomb},
      {SDLK_SPACE, KMOD_LALT, Action::kBomb},
      {SDLK_ESCAPE, 0, Action::kQuit},
      {SDLK_RETURN, KMOD_LALT, Action::kSwitchDisplay},
      {SDLK_KP_ENTER, KMOD_RALT, Action::kSwitchDisplay},
      {SDLK_RETURN, 0, std::nullopt},  // Enter without Alt does nothing
      {SDLK_p, 0, Action::kPause},
      {SDLK_PAUSE, 0, Action::kPause},
      {SDLK_m, 0, Action::kMute},
      {SDLK_MINUS, 0, Action::kVolumeDown},
      {SDLK_KP_MINUS, 0, Action::kVolumeDown},
      {SDLK_EQUALS, KMOD_LSHIFT, Action::kVolumeUp},  // "+" on the main keyboard
      {SDLK_PLUS, 0, Action::kVolumeUp},
      {SDLK_KP_PLUS, 0, Action::kVolumeUp},
      {SDLK_F12, 0, Action::kScreenshot},
      {SDLK_a, 0, std::nullopt},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(bindings.ForKey(c.Key, (ShiftState(c.Modifiers) & ssAlt) != 0), c.Does)
        << SDL_GetKeyName(c.Key);
}

TEST(Bindings, RemappedKeysReplaceTheDefaults) {
  const Bindings bindings = BindingsWith("bomb = B, Comma\nswitch_display = F11\npause =\n");
  const KeyCase cases[] = {
      {SDLK_b, 0, Action::kBomb},
      {SDLK_COMMA, 0, Action::kBomb},
      {SDLK_SPACE, 0, std::nullopt},
      {SDLK_F11, 0, Action::kSwitchDisplay},
      {SDLK_RETURN, KMOD_LALT, std::nullopt},
      {SDLK_p, 0, std::nullopt},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(bindings.ForKey(c.Key, (ShiftState(c.Modifiers) & ssAlt) != 0), c.Does)
        << SDL_GetKeyName(c.Key);
  // A switch key without Alt still hands the game its Alt+Enter.
  const std::optional<KeyPress> press = GameKeyFor(Action::kSwitchDisplay, 0);
  ASSERT_TRUE(press);
  EXPECT_EQ(press->Key, VK_RETURN);
  EXPECT_EQ(press->Shift, ssAlt);
  EXPECT_FALSE(GameKeyFor(Action::kPause, 0));
}

TEST(Bindings, GamepadButtonsDefaultAndRemapped) {
  const Bindings defaults = BindingsWith("");
  const std::pair<SDL_GameControllerButton, std::optional<Action>> cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Action::kBomb},
      {SDL_CONTROLLER_BUTTON_B, Action::kBomb},
      {SDL_CONTROLLER_BUTTON_Y, Action::kPause},
      {SDL_CONTROLLER_BUTTON_START, Action::kPause},  // the display switch is in the menu
      {SDL_CONTROLLER_BUTTON_BACK, Action::kQuit},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Action::kLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::kRight},
      {SDL_CONTROLLER_BUTTON_X, std::nullopt},
  };
  for (const auto& [button, does] : cases)
    EXPECT_EQ(defaults.ForButton(static_cast<std::uint8_t>(button)), does) << button;
  const Bindings remapped = BindingsWith("pad_pause = x\npad_screenshot = leftshoulder\n");
  EXPECT_EQ(remapped.ForButton(SDL_CONTROLLER_BUTTON_X), Action::kPause);
  EXPECT_EQ(remapped.ForButton(SDL_CONTROLLER_BUTTON_Y), std::nullopt);
  EXPECT_EQ(remapped.ForButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Action::kScreenshot);
}

TEST(Bindings, NamesAreSdlsOwn) {
  const std::pair<const char*, bool> keys[] = {
      {"Space", true},        {"space", true}, {"Alt+Return", true},  {"Keypad +", true},
      {"F12", true},          {"Comma", true}, {"Hyperdrive", false}, {"Alt+", false},
      {"Alt+Nothing", false}, {"", false},
  };
  const SdlKeyNames names;
  for (const auto& [name, known] : keys) EXPECT_EQ(KeyNameKnown(names, name), known) << name;
  const std::pair<const char*, bool> buttons[] = {
      {"a", true}, {"start", true}, {"dpleft", true}, {"A", true}, {"turbo", false}};
  for (const auto& [name, known] : buttons)
    EXPECT_EQ(names.Button(name).has_value(), known) << name;
}

TEST(Overlay, ThePictureGrowsWithTheScreen) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    OverlayPainter painter;
    SDL_Surface* small = painter.Picture("Paused", 480);
    ASSERT_NE(small, nullptr);
    const int smallHeight = small->h;
    SDL_Surface* large = painter.Picture("Paused", 2160);
    ASSERT_NE(large, nullptr);
    // Legible at 640 x 480 and the same share of a 4K screen.
    EXPECT_GE(smallHeight, 24);
    EXPECT_GE(large->h, smallHeight * 4);
    EXPECT_EQ(painter.Picture("", 2160), nullptr);
    // A screenshot's long name still fits across the picture, from its margin to the other one.
    for (const int height : {480, 720, 2160}) {
      const SDL_Rect place{0, 0, height * 4 / 3, height};
      SDL_Surface* saved =
          painter.Picture("Screenshot saved: vondrelix-20270101-134114-12.png", height);
      ASSERT_NE(saved, nullptr);
      const SDL_Rect at = OverlayPainter::Where(saved, place);
      EXPECT_LE(at.x + at.w, place.w - (at.x - place.x)) << height;
      EXPECT_GE(saved->h, height / 40) << height;  // still legible
    }
  }
  TTF_Quit();
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// The application with its comforts over SDL's dummy video driver, the clock seeded.
class PauseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0); }
  void TearDown() override { SDL_Quit(); }

  // The game state after each pass of the message loop; the keys are pressed before the passes
  // listed.
  std::vector<std::string> Run(int passes, const std::map<int, std::vector<SDL_Keycode>>& keysAt) {
    ResetGameState();
    ComfortedApplication started(sound.Engine(), 7);
    Comforts& comforts = started.comforts;
    TApplication& application = started.application;
    EXPECT_TRUE(application.Start());
    std::vector<std::string> states;
    for (int pass = 0; pass < passes; ++pass) {
      if (const auto keys = keysAt.find(pass); keys != keysAt.end()) {
        for (const SDL_Keycode sym : keys->second) {
          SDL_Event key{};
          key.type = SDL_KEYDOWN;
          key.key.keysym.sym = sym;
          SDL_PushEvent(&key);
        }
      }
      EXPECT_TRUE(application.RunOnce());
      states.push_back(FormatGameState(" "));
      paused.push_back(comforts.Paused());
    }
    EXPECT_EQ(application.Finish(), 0);
    return states;
  }

  SilentSound sound;
  std::vector<bool> paused;
};

std::vector<std::string> WithoutRepeats(std::vector<std::string> states) {
  states.erase(std::unique(states.begin(), states.end()), states.end());
  return states;
}

// A key held down comes again and again as repeats: the volume keys go on turning, but pause,
// mute and the screenshot act on the press alone (held, they flickered the game in and out of
// pause and filled the pictures folder at the repeat rate).
TEST(ComfortKeys, AHeldPauseMuteOrScreenshotKeyActsOnceAndAHeldVolumeKeyGoesOn) {
  ScratchDir dir;
  const std::string home = dir.path().string(), config = (dir.path() / "config").string();
  ScopedEnvironment setHome("HOME", home.c_str());
  ScopedEnvironment setConfig("XDG_CONFIG_HOME", config.c_str());
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0);
  ResetGameState();
  {
    SilentSound sound;
    ComfortedApplication started(sound.Engine());
    Comforts& comforts = started.comforts;
    TApplication& application = started.application;
    ASSERT_TRUE(application.Start());
    const auto held = [&](SDL_Keycode key, int repeats) {
      for (int i = 0; i <= repeats; ++i) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.repeat = i > 0 ? 1 : 0;
        SDL_PushEvent(&event);
        EXPECT_TRUE(application.RunOnce());
      }
    };
    held(SDLK_p, 5);
    EXPECT_TRUE(comforts.Paused());
    held(SDLK_p, 0);
    EXPECT_FALSE(comforts.Paused());
    held(SDLK_m, 4);
    EXPECT_TRUE(comforts.Settings()->Muted);
    held(SDLK_MINUS, 3);
    EXPECT_EQ(comforts.Settings()->MusicVolume, 6);
    held(SDLK_F12, 6);
    EXPECT_EQ(application.Finish(), 0);
  }
  // Written off the frame's thread: all of them are by the time the comforts are gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "Pictures"), {}), 1);
  SDL_Quit();
}

TEST_F(PauseTest, APausedRunGoesThroughTheSameFramesAsOneNeverPaused) {
  const std::vector<std::string> straight = Run(400, {});
  paused.clear();
  const std::vector<std::string> held = Run(460, {{250, {SDLK_p}}, {310, {SDLK_p}}});
  // Held still from the press to the next one (the intro has ended by then: play moves).
  for (int pass = 250; pass < 310; ++pass) {
    EXPECT_TRUE(paused[static_cast<std::size_t>(pass)]);
    EXPECT_EQ(held[static_cast<std::size_t>(pass)], held[249]) << pass;
  }
  EXPECT_FALSE(paused[310]);
  EXPECT_NE(held[320], held[310]);
  EXPECT_EQ(WithoutRepeats(held), WithoutRepeats(straight));
}

// The menu walked while paused (the volumes turned, the controls opened and left, arrows and
// Enter and Escape pressed, which are the game's keys in play) changes nothing of the game: it
// goes on from where it stopped once Escape closes the menu.
TEST_F(PauseTest, AMenuWalkedWhilePausedLeavesTheSameFrames) {
  ScratchDir dir;
  const std::string config = dir.path().string();
  ScopedEnvironment setConfig("XDG_CONFIG_HOME", config.c_str());
  const std::vector<std::string> straight = Run(400, {});
  paused.clear();
  const std::vector<std::string> held = Run(
      450, {{250, {SDLK_p}},
            {255, {SDLK_DOWN, SDLK_LEFT, SDLK_LEFT}},
            {260, {SDLK_RIGHT}},
            {265, {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}},
            {270, {SDLK_RETURN}},
            {275, {SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}},
            {280, {SDLK_ESCAPE}},
            {300, {SDLK_ESCAPE}}});
  for (int pass = 250; pass < 300; ++pass) {
    EXPECT_TRUE(paused[static_cast<std::size_t>(pass)]) << pass;
    EXPECT_EQ(held[static_cast<std::size_t>(pass)], held[249]) << pass;
  }
  EXPECT_FALSE(paused[300]);
  const std::vector<std::string> a = WithoutRepeats(held), b = WithoutRepeats(straight);
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) {
      ADD_FAILURE() << "from state " << i << ":\n" << a[i] << "\n" << b[i];
      break;
    }
  EXPECT_EQ(a.size(), b.size());
  // The walk was the menu's: the music two tenths down and one up.
  std::ifstream file(dir.path() / "vondrelix" / "settings.ini");
  const std::string text(std::istreambuf_iterator<char>(file), {});
  EXPECT_NE(text.find("\nmusic_volume = 9\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace vx
