// The SDL window as the display, under SDL's dummy video driver: the frame's place in a window
// and in full screen, and the application's loop handing SDL events to the window.
#include "platform/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/mainform.h"
#include "game/state.h"
#include "platform/application.h"
#include "sound/gamesound.h"
#include "tools/silent_sound.h"

namespace vx {
namespace {

class SdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

std::uint32_t WindowRgb(SDL_Window* window, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  Uint32 pixel = 0;
  std::memcpy(&pixel, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(pixel, s->format, &r, &g, &b);
  return (r << 16) | (g << 8) | b;
}

TEST_F(SdlTest, WindowShowsTheFrameCentredUnscaledAndClippedOnBlack) {
  SdlBackend backend("test");
  DisplayRequest request;
  request.FullScreen = false;
  request.BitCount = 24;
  int width = 0, height = 0;
  std::string error;
  ASSERT_TRUE(backend.Open(request, width, height, error)) << error;
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 481);
  TSurface frame;
  frame.Create(width, height, 24);
  FillSurface(frame, 0xFFFFFF);
  frame.SetPixel(0, 0, 0xFF0000);
  frame.SetPixel(639, 479, 0x00FF00);
  frame.SetPixel(5, 480, 0x0000FF);  // the back surface's extra row

  struct Case {
    int clientWidth, clientHeight, left, top;
  } cases[] = {
      {640, 480, 0, 0},   // (480 - 481) div 2 is 0: the last row is cut off
      {700, 500, 30, 9},  // centred
      {641, 483, 0, 1},
      {600, 400, -20, -40},  // the centre part of the frame
  };
  for (const Case& c : cases) {
    SDL_SetWindowSize(backend.Window(), c.clientWidth, c.clientHeight);
    backend.Present(frame);
    SDL_Surface* shown = SDL_GetWindowSurface(backend.Window());
    ASSERT_EQ(shown->w, c.clientWidth);
    const auto at = [&](int x, int y) -> long {
      const int wx = c.left + x, wy = c.top + y;
      if (wx < 0 || wy < 0 || wx >= c.clientWidth || wy >= c.clientHeight) return -1;
      return WindowRgb(backend.Window(), wx, wy);
    };
    EXPECT_EQ(at(0, 0), c.left >= 0 && c.top >= 0 ? 0xFF0000 : -1) << c.clientWidth;
    EXPECT_EQ(at(639, 479), c.left >= 0 && c.clientHeight > c.top + 479 ? 0x00FF00 : -1)
        << c.clientWidth;
    EXPECT_EQ(at(5, 480), c.clientHeight > c.top + 480 ? 0x0000FF : -1) << c.clientWidth;
    EXPECT_EQ(at(320, 240), 0xFFFFFF) << c.clientWidth;
    if (c.left > 0) {
      EXPECT_EQ(WindowRgb(backend.Window(), c.left - 1, c.top + 10), 0u);
    }
    if (c.top > 0) {
      EXPECT_EQ(WindowRgb(backend.Window(), c.left + 10, c.top - 1), 0u);
    }
  }
  EXPECT_EQ(backend.PresentCount(), 4);
  backend.Close();
}

TEST_F(SdlTest, FullScreenFrameIsTheChosenModeAtTheTopLeftIn16Bits) {
  SdlBackend backend("test");
  DisplayRequest request;  // 640 x 480 x 16, full screen
  int width = 0, height = 0;
  std::string error;
  ASSERT_TRUE(backend.Open(request, width, height, error)) << error;
  SDL_DisplayMode mode{};
  ASSERT_EQ(SDL_GetDisplayMode(0, 0, &mode), 0);
  EXPECT_EQ(width, mode.w);  // the dummy driver lists one mode, larger than 640 x 480
  EXPECT_EQ(height, mode.h);
  TSurface frame;
  frame.Create(width, height, 16);
  FillSurface(frame, 0xFFFF);
  frame.SetPixel(0, 0, frame.MapColor(255, 0, 0));
  frame.SetPixel(width - 1, height - 1, frame.MapColor(0, 0, 255));
  backend.Present(frame);
  EXPECT_EQ(WindowRgb(backend.Window(), 0, 0), 0xFF0000u);
  EXPECT_EQ(WindowRgb(backend.Window(), width - 1, height - 1), 0x0000FFu);
  EXPECT_EQ(WindowRgb(backend.Window(), 1, 1), 0xFFFFFFu);  // white stays pure white
  EXPECT_FALSE(backend.Lost());
  backend.Close();
}

TEST(SdlOffscreen, ADriverListingNoModesOffersItsDesktopMode) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  ASSERT_EQ(SDL_VideoInit("offscreen"), 0) << SDL_GetError();
  {
    SdlBackend backend("test");
    DisplayRequest request;
    int width = 0, height = 0;
    std::string error;
    EXPECT_TRUE(backend.Open(request, width, height, error)) << error;
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(width, desktop.w);
    EXPECT_EQ(height, desktop.h);
    backend.Close();
  }
  SDL_VideoQuit();
  SDL_Quit();
}

// The whole application over the dummy driver, with the keys already in SDL's queue.
class ApplicationTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    ResetGameState();
  }
  SilentSound sound;
  static void PushKey(SDL_Keycode sym, Uint16 mod, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
  }
  int Run() {
    char name[] = "/usr/games/VONDRELIX.bin";
    char* argv[] = {name, nullptr};
    TApplication application(1, argv);
    return application.Run();
  }
};

// Forwards the sound code's requests as the program's entry does.
class ClosingHost final : public SoundHost {
 public:
  void ShowWarning(const std::string& message) override { warnings.push_back(message); }
  void RequestClose() override { MainForm->Close(); }
  std::vector<std::string> warnings;
};

int CountShown(void* shown, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN)
    ++*static_cast<int*>(shown);
  return 0;
}

TEST_F(ApplicationTest, KeysReachTheWindowAndEscapeEndsTheProgramWithStatusZero) {
  PushKey(SDLK_RIGHT, KMOD_LSHIFT);
  PushKey(SDLK_SPACE, KMOD_NONE, true);  // a key repeat counts as a press
  PushKey(SDLK_RETURN, KMOD_LALT);       // to a window
  PushKey(SDLK_ESCAPE, KMOD_NONE);
  PushKey(SDLK_LEFT, KMOD_NONE);  // after the close: never handled
  int shown = 0;
  SDL_AddEventWatch(CountShown, &shown);
  EXPECT_EQ(Run(), 0);
  SDL_DelEventWatch(CountShown, &shown);
  EXPECT_GE(shown, 1);
  EXPECT_EQ(MainForm, nullptr);
  EXPECT_TRUE(JetHeading);
  EXPECT_TRUE(BombActive);
  EXPECT_EQ(BombY, 60);
  EXPECT_EQ(ApplicationTitle(), "Vondrelix");
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(ApplicationTest, CloseAskedDuringStartUpEndsWithoutShowingTheWindow) {
  ClosingHost host;
  SetSoundHost(&host);
  sound.Engine().InitWorks = false;
  int shown = 0;
  SDL_AddEventWatch(CountShown, &shown);
  EXPECT_EQ(Run(), 1);  // a sound failure ends the program with status 1
  SDL_DelEventWatch(CountShown, &shown);
  SetSoundHost(nullptr);
  EXPECT_FALSE(host.warnings.empty());
  EXPECT_EQ(shown, 0);
  // Start-up still ran to its end.
  EXPECT_TRUE(IntroActive);
  EXPECT_EQ(HenCount, 3);
}

TEST_F(ApplicationTest, SystemCloseEndsTheProgram) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(MainForm, nullptr);
}

}  // namespace
}  // namespace vx
