// The pieces behind the comfort keys: which key or button does what (defaults and remapped),
// the message layer's timing, the screenshot's name, folder and pixels.
#include "platform/comforts.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>
#include <vector>

#include "game/state.h"
#include "platform/application.h"
#include "platform/bindings.h"
#include "port/settings.h"
#include "platform/headless/silent_sound.h"
#include "platform/overlay.h"
#include "port/png_file.h"
#include "port/screenshot.h"
#include "tests/platform/comforted_application.h"
#include "tests/scratch_dir.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace vx {
namespace {

// Writes the text to a real settings.ini and loads it through the game's own table, so the
// bindings tests use the same parsing as a player's file. A complaint from Load fails the test but
// does not stop it, and the settings are returned all the same.
SettingsFile SettingsWith(const std::string& text) {
  ScratchDir dir;
  const auto path = dir.path() / "settings.ini";
  // The unnamed stream closes at the end of this statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(path) << text;
  SettingsFile settings(GameSettingsTable(), KeyNameKnown, ButtonNameKnown);
  std::ostringstream errors;
  settings.Load(path, errors);
  EXPECT_EQ(errors.str(), "");
  return settings;
}

// Modifiers holds SDL's KMOD bits, and an empty Does means the key must do nothing.
struct KeyCase {
  SDL_Keycode Key;
  std::uint16_t Modifiers;
  std::optional<Action> Does;
};

TEST(Bindings, TheDefaultKeys) {
  Bindings bindings;
  bindings.Load(SettingsWith(""));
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
    EXPECT_EQ(bindings.ForKey(c.Key, c.Modifiers), c.Does) << SDL_GetKeyName(c.Key);
}

TEST(Bindings, RemappedKeysReplaceTheDefaults) {
  Bindings bindings;
  // A line in the file replaces an action's default keys instead of adding to them, so Space and
  // Alt+Enter go dead here. An empty value, as for pause, leaves the action with no key. The comma
  // key has to be spelled by name because the character itself separates the names in a list.
  bindings.Load(SettingsWith("bomb = B, Comma\nswitch_display = F11\npause =\n"));
  const KeyCase cases[] = {
      {SDLK_b, 0, Action::kBomb},
      {SDLK_COMMA, 0, Action::kBomb},
      {SDLK_SPACE, 0, std::nullopt},
      {SDLK_F11, 0, Action::kSwitchDisplay},
      {SDLK_RETURN, KMOD_LALT, std::nullopt},
      {SDLK_p, 0, std::nullopt},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(bindings.ForKey(c.Key, c.Modifiers), c.Does) << SDL_GetKeyName(c.Key);
  // A switch key without Alt still hands the game its Alt+Enter.
  const std::optional<KeyPress> press = GameKeyFor(Action::kSwitchDisplay, 0);
  // Stops the test here if there is no key, since the next lines dereference the optional.
  ASSERT_TRUE(press);
  EXPECT_EQ(press->Key, VK_RETURN);
  EXPECT_EQ(press->Shift, ssAlt);
  // Pause has no key to hand on to the game, so the result is empty.
  EXPECT_FALSE(GameKeyFor(Action::kPause, 0));
}

TEST(Bindings, GamepadButtonsDefaultAndRemapped) {
  Bindings defaults;
  defaults.Load(SettingsWith(""));
  const std::pair<SDL_GameControllerButton, std::optional<Action>> cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Action::kBomb},
      {SDL_CONTROLLER_BUTTON_B, Action::kBomb},
      {SDL_CONTROLLER_BUTTON_Y, Action::kPause},
      {SDL_CONTROLLER_BUTTON_START, Action::kSwitchDisplay},
      {SDL_CONTROLLER_BUTTON_BACK, Action::kQuit},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Action::kLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::kRight},
      {SDL_CONTROLLER_BUTTON_X, std::nullopt},
  };
  for (const auto& [button, does] : cases)
    EXPECT_EQ(defaults.ForButton(static_cast<std::uint8_t>(button)), does) << button;
  // Giving pause to X also takes it off Y, its default, just as with the keys. The left shoulder
  // shows that an action can be put on a button of one's choice.
  Bindings remapped;
  remapped.Load(SettingsWith("pad_pause = x\npad_screenshot = leftshoulder\n"));
  EXPECT_EQ(remapped.ForButton(SDL_CONTROLLER_BUTTON_X), Action::kPause);
  EXPECT_EQ(remapped.ForButton(SDL_CONTROLLER_BUTTON_Y), std::nullopt);
  EXPECT_EQ(remapped.ForButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Action::kScreenshot);
}

// Names match whatever their case. "Alt+" is accepted as a prefix but needs a known key after it,
// so "Alt+" alone and "Alt+Nothing" are refused, as is the empty name.
TEST(Bindings, NamesAreSdlsOwn) {
  const std::pair<const char*, bool> keys[] = {
      {"Space", true},        {"space", true}, {"Alt+Return", true},  {"Keypad +", true},
      {"F12", true},          {"Comma", true}, {"Hyperdrive", false}, {"Alt+", false},
      {"Alt+Nothing", false}, {"", false},
  };
  for (const auto& [name, known] : keys) EXPECT_EQ(KeyNameKnown(name), known) << name;
  const std::pair<const char*, bool> buttons[] = {
      {"a", true}, {"start", true}, {"dpleft", true}, {"A", true}, {"turbo", false}};
  for (const auto& [name, known] : buttons) EXPECT_EQ(ButtonNameKnown(name), known) << name;
}

// When HasPlace is false, the position in Left counts for nothing and just its size is used.
struct PlaceCase {
  const char* What;
  TWindowPlacement Left;  // as remembered
  bool HasPlace;
  std::vector<DisplayArea> Displays;
  TWindowPlacement Back;  // where it goes back
};

TEST(WindowPlace, PutBackWhereItStillFitsElseCentredAndNoLargerThanTheScreen) {
  // SDL's centring value is an unsigned constant, and the cast lets it sit in the placement's int
  // fields.
  constexpr int kC = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  // The second rectangle of a display is the one that limits a window's size. On the small
  // display, a remembered 1400 x 900 comes back as 1024 x 736, the size of that second rectangle
  // and not the 1024 x 768 of the first.
  const DisplayArea full{{0, 0, 1920, 1080}, {0, 0, 1920, 1050}};
  const DisplayArea second{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
  const DisplayArea small{{0, 0, 1024, 768}, {0, 32, 1024, 736}};
  // A window goes back to its old position if it still fits there. At 700 and 700 wide it would
  // end at 1400, past the small screen's 1024, so it is centred but keeps its size. With no
  // display to measure against, the size is kept and the window centred.
  const PlaceCase cases[] = {
      {"on the screen", {300, 200, 1000, 700}, true, {full}, {300, 200, 1000, 700}},
      {"on the second screen", {2000, 100, 800, 600}, true, {full, second}, {2000, 100, 800, 600}},
      {"its screen gone", {2000, 100, 800, 600}, true, {full}, {kC, kC, 800, 600}},
      {"partly off a smaller screen", {700, 500, 700, 500}, true, {small}, {kC, kC, 700, 500}},
      {"larger than the screen now", {0, 0, 1400, 900}, true, {small}, {kC, kC, 1024, 736}},
      {"no place, too large", {0, 0, 2400, 1200}, false, {full}, {kC, kC, 1920, 1050}},
      {"no place", {0, 0, 1000, 700}, false, {full}, {kC, kC, 1000, 700}},
      {"no display known", {5, 5, 1000, 700}, true, {}, {kC, kC, 1000, 700}},
  };
  for (const PlaceCase& c : cases) {
    const TWindowPlacement p = PlaceOnDisplays(c.Left, c.HasPlace, c.Displays);
    EXPECT_EQ(std::tuple(p.Left, p.Top, p.Width, p.Height),
              std::tuple(c.Back.Left, c.Back.Top, c.Back.Width, c.Back.Height))
        << c.What;
  }
}

// The defaults are the size the window first opens at: a file written before the window was ever
// touched says what the player saw.
TEST(WindowPlace, TheDefaultSizeIsTheWindowsFirstSize) {
  SettingsFile settings = SettingsWith("");
  // The settings text is empty, so these numbers are the table's defaults.
  EXPECT_EQ(settings.GetNumber("window_width"), kFieldWidth);
  EXPECT_EQ(settings.GetNumber("window_height"), kFieldHeight);
}

// The overlay is told the time on each call and reads no clock here, so the test steps through the
// two seconds and the fade without waiting.
TEST(Overlay, AMessageShowsForTwoSecondsThenFades) {
  Overlay overlay;
  EXPECT_EQ(overlay.At(0).Text, "");
  overlay.Show("Volume 70 %", 1000);
  EXPECT_EQ(overlay.At(1000).Text, "Volume 70 %");
  EXPECT_EQ(overlay.At(1000).Alpha, 255);
  EXPECT_EQ(overlay.At(1000 + kMessageShownMs).Alpha, 255);
  // Half way through the fade the alpha should be near 127; the bounds of 100 and 155 leave room
  // for rounding.
  const int halfWay = overlay.At(1000 + kMessageShownMs + kMessageFadeMs / 2).Alpha;
  EXPECT_GT(halfWay, 100);
  EXPECT_LT(halfWay, 155);
  EXPECT_TRUE(overlay.Changing(1000 + kMessageShownMs));
  EXPECT_EQ(overlay.At(1000 + kMessageShownMs + kMessageFadeMs).Text, "");
  // Changing is checked one millisecond past the end of the fade, when there is nothing left to
  // redraw.
  EXPECT_FALSE(overlay.Changing(1001 + kMessageShownMs + kMessageFadeMs));
}

// A held message has no end time: it stays at full alpha and does not count as changing. A passing
// message covers it, and it shows again once that one has faded, until Release drops it.
TEST(Overlay, AHeldMessageStaysBehindPassingOnes) {
  Overlay overlay;
  overlay.Hold("Paused");
  EXPECT_EQ(overlay.At(99999).Text, "Paused");
  EXPECT_EQ(overlay.At(99999).Alpha, 255);
  EXPECT_FALSE(overlay.Changing(99999));
  overlay.Show("Muted", 100000);
  EXPECT_EQ(overlay.At(100000).Text, "Muted");
  EXPECT_EQ(overlay.At(100000 + kMessageShownMs + kMessageFadeMs).Text, "Paused");
  overlay.Release();
  EXPECT_EQ(overlay.At(200000).Text, "");
}

TEST(Overlay, ThePictureGrowsWithTheScreen) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    // The painter lives in a block of its own so that it is gone before TTF_Quit shuts the font
    // library down.
    OverlayPainter painter;
    SDL_Surface* small = painter.Picture("Paused", 480);
    ASSERT_NE(small, nullptr);
    // The height is copied now so that the test need not rely on the first picture outliving the
    // next call to Picture. The test frees none of these surfaces.
    const int smallHeight = small->h;
    SDL_Surface* large = painter.Picture("Paused", 2160);
    ASSERT_NE(large, nullptr);
    // Legible at 640 x 480 and the same share of a 4K screen.
    EXPECT_GE(smallHeight, 24);
    // The screen grows 4.5 times, from 480 to 2160 lines; asking for a factor of 4 leaves room for
    // rounding in the font size.
    EXPECT_GE(large->h, smallHeight * 4);
    EXPECT_EQ(painter.Picture("", 2160), nullptr);
    // A screenshot's long name still fits across the picture, from its margin to the other one.
    for (const int height : {480, 720, 2160}) {
      // A 4:3 picture area of the given height: 640, 960 and 2880 pixels wide for the three
      // heights.
      const SDL_Rect place{0, 0, height * 4 / 3, height};
      SDL_Surface* saved =
          painter.Picture("Screenshot saved: vondrelix-20270101-134114-12.png", height);
      ASSERT_NE(saved, nullptr);
      const SDL_Rect at = OverlayPainter::Where(saved, place);
      // at.x - place.x is the margin on the left, and the right edge must leave at least as much.
      // In a 640-wide area with a margin of 10, for instance, the text may end at 630 at the
      // latest.
      EXPECT_LE(at.x + at.w, place.w - (at.x - place.x)) << height;
      EXPECT_GE(saved->h, height / 40) << height;  // still legible
    }
  }
  TTF_Quit();
}

TEST(Screenshot, NamedByTheTimeAndNeverWrittenOver) {
  ScratchDir dir;
  // The tm fields have offsets of their own: years count from 1900 and months from 0, so this is 2
  // January 2026, 03:04:05.
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  when.tm_sec = 5;
  const char* expected[] = {"vondrelix-20260102-030405.png", "vondrelix-20260102-030405-2.png",
                            "vondrelix-20260102-030405-3.png"};
  for (const char* name : expected) {
    const std::filesystem::path path = ScreenshotPath(dir.path(), when);
    EXPECT_EQ(path, dir.path() / name);
    // Creating the file takes the name, so the next call for the same second has to move on to the
    // suffix -2, then -3.
    std::ofstream(path) << "taken";
  }
}

// Sets an environment variable, or unsets it when given null, for as long as the object lives,
// then puts back what was there. Without this, one test's HOME would leak into the tests that
// follow it in the same process.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string before the change, since the pointer from getenv may
    // not survive setenv. An empty optional records that the variable was not set at all, which
    // differs from being set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~Environment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, perhaps after another object had changed it.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  // Just the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Screenshot, ThePicturesFolderAsXdgUserDirFindsIt) {
  ScratchDir dir;
  const std::string home = (dir.path() / "home").string();
  const std::string config = (dir.path() / "config").string();
  // An output stream does not create missing folders, so the config folder must exist before
  // user-dirs.dirs is written into it.
  std::filesystem::create_directories(config);
  Environment setHome("HOME", home.c_str());
  Environment setConfig("XDG_CONFIG_HOME", config.c_str());
  // With no user-dirs.dirs yet, the answer falls back to Pictures under HOME.
  EXPECT_EQ(PicturesFolder(), std::filesystem::path(home) / "Pictures");
  const std::pair<const char*, std::string> cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
      {"# mine\nXDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/Pictures"},  // the home itself: none chosen
      {"XDG_PICTURES_DIR=\"$HOME\"\n", home + "/Pictures"},
  };
  for (const auto& [dirs, folder] : cases) {
    // Opening the stream empties the file, so each case replaces the one before, and
    // PicturesFolder must read the file afresh to pass.
    std::ofstream(std::filesystem::path(config) / "user-dirs.dirs") << dirs;
    EXPECT_EQ(PicturesFolder(), std::filesystem::path(folder)) << dirs;
  }
}

TEST(PngFile, TheFramesPixelsComeBackExactly) {
  ScratchDir dir;
  for (int depth : {16, 24}) {
    TSurface frame;
    // One row more than the 480 passed to WritePng, so the test also shows that the picture is cut
    // to the size asked for.
    frame.Create(640, 481, depth);
    // The three channels follow different patterns, so swapped channels or shifted rows would
    // show. At x = 40, y = 100 they are 280 - 256 = 24, 300 - 256 = 44 and 40 ^ 100 = 76.
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x)
        frame.SetPixel(
            x, y,
            frame.MapColor(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3),
                           static_cast<std::uint8_t>(x ^ y)));
    const auto path = dir.path() / ("frame" + std::to_string(depth) + ".png");
    ASSERT_TRUE(WritePng(frame, path, 640, 480));
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image return three bytes a pixel whatever the file holds, which
    // the index below relies on.
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 3;
        const std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (p[1] << 8) | p[2];
        // Compared with what the surface gives back, not with the colours put in: a 16-bit surface
        // has already dropped their low bits.
        differing += rgb != frame.GetRGB(x, y);
      }
    }
    stbi_image_free(pixels);
    EXPECT_EQ(differing, 0) << depth << "-bit";
  }
}

TEST(PngFile, AFileThatCannotBeWrittenIsAFailure) {
  ScratchDir dir;
  TSurface frame;
  frame.Create(640, 480, 24);
  // WritePng does not create missing parent folders; it returns false.
  EXPECT_FALSE(WritePng(frame, dir.path() / "no" / "such" / "folder.png"));
  EXPECT_TRUE(SaveScreenshot(frame, {}).empty());
  // A surface on which Create was never called has no pixels to write, and that too is reported as
  // a failure.
  TSurface empty;
  EXPECT_FALSE(WritePng(empty, dir.path() / "empty.png"));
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

  // The game state after each pass of the message loop; P is pressed before the passes listed.
  std::vector<std::string> Run(int passes, std::vector<int> pressesAt) {
    // Game state and seed are global. Both are set before the application is built, so that two
    // runs start alike and can be compared frame by frame.
    ResetGameState();
    FixedSeed = 7;
    ComfortedApplication started(sound.Engine());
    Comforts& comforts = started.comforts;
    TApplication& application = started.application;
    EXPECT_TRUE(application.Start());
    std::vector<std::string> states;
    for (int pass = 0; pass < passes; ++pass) {
      // The press is queued before the pass, so the same pass handles it: after a press at 250,
      // paused[250] is already true.
      if (std::find(pressesAt.begin(), pressesAt.end(), pass) != pressesAt.end()) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_p;
        SDL_PushEvent(&key);
      }
      EXPECT_TRUE(application.RunOnce());
      states.push_back(FormatGameState(" "));
      // One entry is added per pass, as with the states, so both lists share the pass number as
      // index. This list belongs to the fixture and is not emptied here, so a test that calls Run
      // twice must clear it in between.
      paused.push_back(comforts.Paused());
    }
    EXPECT_EQ(application.Finish(), 0);
    // Left set, the seed would carry over into later tests in the same process.
    FixedSeed.reset();
    return states;
  }

  SilentSound sound;
  std::vector<bool> paused;
};

// std::unique drops just neighbouring duplicates, so frames repeated while paused shrink to one,
// while a state that comes back later is kept.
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
  // With HOME in the scratch folder and no user-dirs.dirs in the config folder, screenshots land
  // in Pictures under the scratch folder and not among the player's own.
  Environment setHome("HOME", home.c_str());
  Environment setConfig("XDG_CONFIG_HOME", config.c_str());
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0);
  ResetGameState();
  {
    SilentSound sound;
    ComfortedApplication started(sound.Engine());
    Comforts& comforts = started.comforts;
    TApplication& application = started.application;
    ASSERT_TRUE(application.Start());
    // Sends one press and then the given number of repeats, with a pass of the loop after each
    // event. SDL marks a repeat by a non-zero repeat field.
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
    // Six events in all: if each one toggled, the game would end up unpaused.
    held(SDLK_p, 5);
    EXPECT_TRUE(comforts.Paused());
    held(SDLK_p, 0);
    EXPECT_FALSE(comforts.Paused());
    held(SDLK_m, 4);
    EXPECT_TRUE(comforts.Settings().GetBool("muted"));
    // One press and three repeats make four steps down, from 10 to 6.
    held(SDLK_MINUS, 3);
    EXPECT_EQ(comforts.Settings().GetNumber("music_volume"), 6);
    held(SDLK_F12, 6);
    // A default-made directory iterator marks the end, so this counts the files. Names already
    // taken get a suffix, so a second screenshot would add a file and not hide behind the first.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "Pictures"), {}), 1);
    EXPECT_EQ(application.Finish(), 0);
  }
  SDL_Quit();
}

TEST_F(PauseTest, APausedRunGoesThroughTheSameFramesAsOneNeverPaused) {
  const std::vector<std::string> straight = Run(400, {});
  paused.clear();
  // The pause lasts 60 passes, from 250 up to 310, so 460 passes leave 400 of play, as many as the
  // straight run has.
  const std::vector<std::string> held = Run(460, {250, 310});
  // Held still from the press to the next one (the intro has ended by then: play moves).
  for (int pass = 250; pass < 310; ++pass) {
    EXPECT_TRUE(paused[static_cast<std::size_t>(pass)]);
    // Pass 249 is the last one before the press, so its state is the one that must stand still.
    EXPECT_EQ(held[static_cast<std::size_t>(pass)], held[249]) << pass;
  }
  // The second press is handled in pass 310 itself, which therefore ends unpaused; ten passes
  // later play must have moved on.
  EXPECT_FALSE(paused[310]);
  EXPECT_NE(held[320], held[310]);
  EXPECT_EQ(WithoutRepeats(held), WithoutRepeats(straight));
}

}  // namespace
}  // namespace vx
