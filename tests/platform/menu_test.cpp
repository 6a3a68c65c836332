// The pause menu through the application's own event path: the keyboard and the mouse reach
// every item, the menu's keys work whatever the bindings, and the menu is drawn only in the
// window, never into the frame F12 saves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "display/scaling.h"
#include "game/mainform.h"
#include "game/state.h"
#include "platform/application.h"
#include "platform/headless/silent_sound.h"
#include "platform/sdl_keys.h"
#include "port/i18n.h"
#include "port/png_file.h"
#include "port/screenshot.h"
#include "tests/environment.h"
#include "tests/platform/comforted_application.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

using Item = Menu::Item;

class MenuAppTest : public ::testing::Test {
 protected:
  // The program with this settings file (and a home of its own), past its first frames.
  void Start(const std::string& settings) {
    std::filesystem::create_directories(dir.path() / "vondrelix");
    if (!settings.empty()) std::ofstream(dir.path() / "vondrelix" / "settings.ini") << settings;
    home.emplace("HOME", dir.path().c_str());
    config.emplace("XDG_CONFIG_HOME", dir.path().c_str());
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    ResetGameState();
    started = std::make_unique<ComfortedApplication>(sound.Engine(), 7);
    ASSERT_TRUE(started->application.Start());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(started->application.RunOnce());
  }
  void TearDown() override {
    if (started) {
      EXPECT_EQ(started->application.Finish(), 0);
      started.reset();
    }
    SDL_Quit();
    // A language the menu chose stays the process's: the next test starts in English.
    SetLanguage("en");
  }
  // One pass of the loop: the events, the clock (none while paused), the held picture shown.
  bool Pump() { return started->application.RunOnce(); }
  bool Key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
    return Pump();
  }
  const Menu& TheMenu() const { return started->comforts.Menu(); }
  const SettingValues& Values() const { return started->comforts.Settings().Values(); }
  std::string File() const {
    std::ifstream in(dir.path() / "vondrelix" / "settings.ini");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A point of the picture as the window has it: the window's size, the picture fitted in it.
  SDL_Point OnWindow(int x, int y) const {
    SDL_Window* window = SDL_GetWindowFromID(1);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const Rect place = DestinationRect(w, h, kFieldWidth, kFieldHeight,
                                       Values().IntegerScale ? ScaleMode::Integer : ScaleMode::Fit);
    return {place.X + (2 * x + 1) * place.Width / (2 * kFieldWidth),
            place.Y + (2 * y + 1) * place.Height / (2 * kFieldHeight)};
  }
  bool Mouse(Uint32 type, int x, int y, Uint32 which = 0, int wheel = 0) {
    const SDL_Point at = OnWindow(x, y);
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      // Moved as a real mouse moves: the pointer's place changes with the event.
      SDL_WarpMouseInWindow(SDL_GetWindowFromID(1), at.x, at.y);
      return Pump();
    }
    if (type == SDL_MOUSEWHEEL) {
      event.wheel.y = wheel;
      event.wheel.which = which;
    } else {
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = at.x;
      event.button.y = at.y;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.which = which;
    }
    SDL_PushEvent(&event);
    return Pump();
  }

  ScratchDir dir;
  std::optional<ScopedEnvironment> home, config;
  SilentSound sound;
  std::unique_ptr<ComfortedApplication> started;
};

// Whatever a settings file binds to the menu's keys, they work the menu: each action bound to
// every one of them, and all of them at once.
TEST_F(MenuAppTest, TheMenusOwnKeysWorkItWhateverIsBoundToThem) {
  const std::string keys = "Up, Down, Left, Right, Return, Keypad Enter, Space, Escape, Backspace";
  std::vector<std::string> files;
  std::string all;
  for (const ActionInfo& action : kActionTable) {
    files.push_back(std::string(action.Name) + " = " + keys + "\n");
    all += files.back();
  }
  files.push_back(all);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Start(file);
    JetHeading = false;
    BombActive = false;
    // The page's pause button, which no binding takes away.
    ASSERT_TRUE(PushAction(Action::kPause));
    ASSERT_TRUE(Pump());
    ASSERT_TRUE(TheMenu().Open());
    ASSERT_TRUE(Key(SDLK_DOWN));
    EXPECT_EQ(TheMenu().Selected(), Item::MusicVolume);
    ASSERT_TRUE(Key(SDLK_LEFT));
    EXPECT_EQ(Values().MusicVolume, 9);
    ASSERT_TRUE(Key(SDLK_RIGHT));
    EXPECT_EQ(Values().MusicVolume, 10);
    ASSERT_TRUE(Key(SDLK_UP));
    ASSERT_TRUE(Key(SDLK_UP));
    EXPECT_EQ(TheMenu().Selected(), Item::Quit) << "Up went round to the last item";
    ASSERT_TRUE(Key(SDLK_UP));
    EXPECT_EQ(TheMenu().Selected(), Item::SaveReplay);
    ASSERT_TRUE(Key(SDLK_UP));
    EXPECT_EQ(TheMenu().Selected(), Item::Controls);
    ASSERT_TRUE(Key(SDLK_RETURN));
    EXPECT_EQ(TheMenu().Current(), Menu::Page::Controls);
    ASSERT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_EQ(TheMenu().Current(), Menu::Page::Main);
    ASSERT_TRUE(Key(SDLK_SPACE));
    ASSERT_TRUE(Key(SDLK_BACKSPACE));
    EXPECT_EQ(TheMenu().Current(), Menu::Page::Main);
    ASSERT_TRUE(Key(SDLK_ESCAPE)) << "Escape at the top closed the game, not the menu";
    EXPECT_FALSE(TheMenu().Open());
    EXPECT_FALSE(started->comforts.Paused());
    // The game had none of it.
    EXPECT_FALSE(JetHeading);
    EXPECT_FALSE(BombActive);
    TearDown();
  }
}

// The keyboard reaches every item and changes every setting; each change is in the file.
TEST_F(MenuAppTest, TheKeyboardReachesEveryItemAndEachChangeIsWritten) {
  Start("");
  ASSERT_TRUE(Key(SDLK_p));
  ASSERT_TRUE(TheMenu().Open());
  std::vector<Item> seen;
  for (int i = 0; i < 11; ++i) {
    seen.push_back(TheMenu().Selected());
    ASSERT_TRUE(Key(SDLK_DOWN));
  }
  EXPECT_EQ(seen,
            (std::vector<Item>{Item::Resume, Item::MusicVolume, Item::EffectsVolume, Item::Mute,
                               Item::FullScreen, Item::IntegerScale, Item::PauseOnFocusLoss,
                               Item::Language, Item::Controls, Item::SaveReplay, Item::Quit}));
  EXPECT_EQ(TheMenu().Selected(), Item::Resume);
  // Music and effects down, mute, integer scaling, focus pause: each by its own key.
  for (const SDL_Keycode key :
       {SDLK_DOWN, SDLK_LEFT, SDLK_DOWN, SDLK_LEFT, SDLK_LEFT, SDLK_DOWN, SDLK_RETURN, SDLK_DOWN,
        SDLK_DOWN, SDLK_RIGHT, SDLK_DOWN, SDLK_SPACE})
    ASSERT_TRUE(Key(key));
  EXPECT_EQ(Values().MusicVolume, 9);
  EXPECT_EQ(Values().EffectsVolume, 8);
  EXPECT_TRUE(Values().Muted);
  EXPECT_TRUE(Values().IntegerScale);
  EXPECT_TRUE(Values().PauseOnFocusLoss);
  // Full screen through the game's own switch: a window now, and the file says so.
  ASSERT_TRUE(Key(SDLK_UP));
  ASSERT_TRUE(Key(SDLK_UP));
  ASSERT_EQ(TheMenu().Selected(), Item::FullScreen);
  ASSERT_TRUE(Key(SDLK_RETURN));
  EXPECT_EQ(MainForm->BorderStyle, bsSizeable);
  EXPECT_FALSE(Values().FullScreen);
  EXPECT_TRUE(TheMenu().Open()) << "the switch closed the menu";
  // The language: English, then Czech, the menu in Czech from the next pass on.
  SetLocaleFolder(VX_LOCALE_DIR);
  for (const SDL_Keycode key : {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT}) ASSERT_TRUE(Key(key));
  ASSERT_EQ(TheMenu().Selected(), Item::Language);
  EXPECT_EQ(Values().Language, "en");
  EXPECT_EQ(TheMenu().View().Title, "Paused");
  ASSERT_TRUE(Key(SDLK_RIGHT));
  EXPECT_EQ(Values().Language, "cs");
  EXPECT_EQ(CurrentLanguage(), "cs");
  EXPECT_EQ(TheMenu().View().Title, "Pozastaveno");
  // Controls: Bomb remapped to Z, which then drops the bomb in play, and Space does not.
  for (const SDL_Keycode key : {SDLK_DOWN, SDLK_RETURN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN, SDLK_z})
    ASSERT_TRUE(Key(key));
  EXPECT_EQ(Values().Keys[static_cast<std::size_t>(Action::kBomb)], Names{"Z"});
  ASSERT_TRUE(Key(SDLK_p));
  EXPECT_FALSE(TheMenu().Open());
  EXPECT_FALSE(started->comforts.Paused());
  // Past the intro, where a bomb can fall.
  PhaseTimer = 3;
  for (int i = 0; i < 10; ++i) MainForm->DXTimer.Tick(SDL_GetTicks64());
  ASSERT_FALSE(IntroActive);
  BombActive = false;
  ASSERT_TRUE(Key(SDLK_SPACE));
  EXPECT_FALSE(BombActive) << "Space still drops a bomb";
  ASSERT_TRUE(Key(SDLK_z));
  EXPECT_TRUE(BombActive) << "Z dropped none";
  EXPECT_EQ(started->application.Finish(), 0);
  started.reset();
  const std::string file = File();
  for (const char* line :
       {"music_volume = 9", "effects_volume = 8", "muted = on", "integer_scale = on",
        "pause_on_focus_loss = on", "fullscreen = off", "bomb = Z", "language = cs"})
    EXPECT_NE(file.find(std::string("\n") + line + "\n"), std::string::npos) << line << file;
}

// The mouse: hover chooses each row, a click on a bar sets it, the wheel turns it, a click
// outside the panel goes back; a finger on Quit is asked first.
TEST_F(MenuAppTest, TheMouseReachesEveryItemAndAFingerIsAskedBeforeQuitting) {
  Start("");
  ASSERT_TRUE(Key(SDLK_p));
  const MenuView view = TheMenu().View();
  for (std::size_t i = 0; i < view.Rows.size(); ++i) {
    const MenuRow& row = view.Rows[i];
    ASSERT_TRUE(Mouse(SDL_MOUSEMOTION, row.At.X + 40, row.At.Y + row.At.H / 2));
    if (row.Enabled) {
      EXPECT_TRUE(TheMenu().View().Rows[i].Selected) << row.Label;
    }
  }
  // A window moved or switched under a pointer standing still (SDL tells it as a move) moves
  // nothing: Enter would have chosen what happened to lie under the pointer.
  ASSERT_EQ(TheMenu().Selected(), Item::Quit);
  SDL_Event still{};
  still.type = SDL_MOUSEMOTION;
  still.motion.x = OnWindow(view.Rows[0].At.X + 40, view.Rows[0].At.Y + 5).x;
  still.motion.y = OnWindow(view.Rows[0].At.X + 40, view.Rows[0].At.Y + 5).y;
  SDL_PushEvent(&still);
  ASSERT_TRUE(Pump());
  EXPECT_EQ(TheMenu().Selected(), Item::Quit);
  const MenuRow& music = view.Rows[1];
  ASSERT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, music.BarAt.X + 1, music.BarAt.Y + 4));
  EXPECT_EQ(Values().MusicVolume, 0);
  ASSERT_TRUE(Mouse(SDL_MOUSEWHEEL, 0, 0, 0, 4));
  EXPECT_EQ(Values().MusicVolume, 4);
  const MenuRow& scaling = view.Rows[5];
  ASSERT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, scaling.At.X + 40, scaling.At.Y + 5));
  EXPECT_TRUE(Values().IntegerScale);
  const MenuRow& language = view.Rows[7];
  ASSERT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, language.At.X + 40, language.At.Y + 5));
  EXPECT_EQ(Values().Language, "en");
  ASSERT_TRUE(Mouse(SDL_MOUSEWHEEL, 0, 0, 0, -2));
  EXPECT_EQ(Values().Language, "de") << "the wheel goes round the choices";
  ASSERT_TRUE(Mouse(SDL_MOUSEWHEEL, 0, 0, 0, 1));
  EXPECT_EQ(Values().Language, "system");
  const MenuRow& controls = view.Rows[8];
  ASSERT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, controls.At.X + 40, controls.At.Y + 5));
  EXPECT_EQ(TheMenu().Current(), Menu::Page::Controls);
  ASSERT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, 2, 2));
  EXPECT_EQ(TheMenu().Current(), Menu::Page::Main);
  const MenuRow& quit = view.Rows[10];
  // A finger chooses as it lifts, on the row it touched.
  ASSERT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, quit.At.X + 40, quit.At.Y + 5, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(TheMenu().Current(), Menu::Page::Main);
  ASSERT_TRUE(Mouse(SDL_MOUSEBUTTONUP, quit.At.X + 40, quit.At.Y + 5, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(TheMenu().Current(), Menu::Page::ConfirmQuit);
  EXPECT_NE(TheMenu().View().Footer.find("Tap"), std::string::npos);
  const MenuView asked = TheMenu().View();
  const MenuRow& no = asked.Rows[0];
  ASSERT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, no.At.X + 40, no.At.Y + 5, SDL_TOUCH_MOUSEID));
  ASSERT_TRUE(Mouse(SDL_MOUSEBUTTONUP, no.At.X + 40, no.At.Y + 5, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(TheMenu().Current(), Menu::Page::Main);
  ASSERT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, view.Rows[0].At.X + 40, view.Rows[0].At.Y + 5));
  EXPECT_FALSE(TheMenu().Open());
  EXPECT_FALSE(started->comforts.Paused());
  EXPECT_EQ(started->application.Finish(), 0);
  started.reset();
  const std::string file = File();
  EXPECT_NE(file.find("\nmusic_volume = 4\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\ninteger_scale = on\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\nlanguage = system\n"), std::string::npos) << file;
}

// The window's pixels, to tell what the presentation drew.
std::string WindowPixels() {
  SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
  if (s == nullptr) return {};
  return std::string(static_cast<const char*>(s->pixels),
                     static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h));
}

// F12 with the menu up saves the game's frame as the game drew it, whatever page is shown over
// it in the window.
TEST_F(MenuAppTest, F12WithTheMenuUpSavesTheGamesFrameWithoutIt) {
  Start("");
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(started->application.RunOnce());
  const std::string before = WindowPixels();
  ASSERT_TRUE(Key(SDLK_p));
  const std::string main = WindowPixels();
  EXPECT_NE(main, before) << "the menu was not drawn in the window";
  ASSERT_TRUE(Key(SDLK_F12));
  for (const SDL_Keycode key : {SDLK_UP, SDLK_UP, SDLK_UP, SDLK_RETURN}) ASSERT_TRUE(Key(key));
  ASSERT_EQ(TheMenu().Current(), Menu::Page::Controls);
  EXPECT_NE(WindowPixels(), main) << "the controls page was not drawn";
  ASSERT_TRUE(Key(SDLK_F12));
  // The frame itself, saved the same way.
  const std::filesystem::path own = dir.path() / "own";
  std::filesystem::create_directories(own);
  const std::filesystem::path frame = SaveScreenshot(MainForm->DXDraw.Surface(), own);
  ASSERT_FALSE(frame.empty());
  // The saver writes off the frame's thread: its files are waited for (the passes tell it).
  const auto shots = [&] {
    std::error_code ec;
    return std::distance(std::filesystem::directory_iterator(dir.path() / "Pictures", ec), {});
  };
  for (int pass = 0; pass < 500 && shots() < 2; ++pass) {
    ASSERT_TRUE(started->application.RunOnce());
    SDL_Delay(2);
  }
  ASSERT_EQ(shots(), 2);
  // The pixels the same; the files differ only in the run each carries.
  const RgbPicture expected = ReadPng(frame);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "Pictures")) {
    const RgbPicture saved = ReadPng(entry.path());
    EXPECT_EQ(saved.Width, expected.Width) << entry.path();
    EXPECT_EQ(saved.Rgb, expected.Rgb) << entry.path();
  }
}

}  // namespace
}  // namespace vx
