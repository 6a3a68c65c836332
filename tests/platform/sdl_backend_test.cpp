// The SDL window as the display, under SDL's dummy video driver: the frame's place in a window
// and in full screen, and the application's loop handing SDL events to the window.
#include "platform/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "display/scaling.h"
#include "game/mainform.h"
#include "game/sound_steps.h"
#include "game/state.h"
#include "platform/application.h"
#include "platform/headless/silent_sound.h"
#include "platform/sdl_keys.h"
#include "port/comforts.h"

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

std::vector<std::uint32_t> Shown(SDL_Window* window);

// Checks, without the scaler, what the window shows: black outside the picture's place, and
// inside it each pixel's channels within those of the (up to) 2 x 2 picture pixels nearest its
// centre. So a pixel may mix only its neighbours, never show the wrong part of the picture.
testing::AssertionResult ShowsPictureIn(SDL_Window* window, const TSurface& frame, Rect place) {
  const std::vector<std::uint32_t> shown = Shown(window);
  SDL_Surface* s = SDL_GetWindowSurface(window);
  // The picture's pixels [first, last] around an output pixel's centre, along one axis.
  const auto around = [](int out, int at, int size, int picture) {
    const double u = (out - at + 0.5) * picture / size - 0.5;
    const int first = std::clamp(static_cast<int>(std::floor(u)), 0, picture - 1);
    const int last = std::clamp(static_cast<int>(std::floor(u)) + 1, 0, picture - 1);
    return std::pair{first, last};
  };
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      const std::uint32_t got = shown[static_cast<std::size_t>(y) * s->w + x];
      const bool inside =
          x >= place.X && x < place.X + place.Width && y >= place.Y && y < place.Y + place.Height;
      if (!inside) {
        if (got != 0) return testing::AssertionFailure() << "bar not black at " << x << "," << y;
        continue;
      }
      const auto [x0, x1] = around(x, place.X, place.Width, 640);
      const auto [y0, y1] = around(y, place.Y, place.Height, 480);
      for (int shift : {16, 8, 0}) {
        int low = 255, high = 0;
        for (int sy : {y0, y1})
          for (int sx : {x0, x1}) {
            const int c = static_cast<int>(frame.GetRGB(sx, sy) >> shift & 0xFF);
            low = std::min(low, c);
            high = std::max(high, c);
          }
        const int c = static_cast<int>(got >> shift & 0xFF);
        if (c < low - 1 || c > high + 1) {
          return testing::AssertionFailure()
                 << "pixel " << x << "," << y << " is " << std::hex << got << std::dec
                 << ", not between picture pixels " << x0 << ".." << x1 << ", " << y0 << ".." << y1;
        }
      }
    }
  }
  return testing::AssertionSuccess();
}

std::vector<std::uint32_t> Shown(SDL_Window* window) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  std::vector<std::uint32_t> out;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) out.push_back(WindowRgb(window, x, y));
  return out;
}

// The 640 x 480 picture's place, centred: Fit the largest 4:3 size, Integer the largest whole
// multiple (at least 1x).
Rect ExpectedPlace(int width, int height, ScaleMode mode) {
  int w = 0, h = 0;
  if (mode == ScaleMode::Fit) {
    w = width * 3 >= height * 4 ? height * 4 / 3 : width;
    h = width * 3 >= height * 4 ? height : width * 3 / 4;
  } else {
    const int times = std::max(1, std::min(width / 640, height / 480));
    w = 640 * times;
    h = 480 * times;
  }
  return Rect{(width - w) / 2, (height - h) / 2, w, h};
}

TSurface MarkedFrame(int width, int height, int bitCount) {
  TSurface frame;
  frame.Create(width, height, bitCount);
  FillSurface(frame, frame.MapColor(255, 255, 255));
  frame.SetPixel(0, 0, frame.MapColor(255, 0, 0));
  frame.SetPixel(639, 479, frame.MapColor(0, 255, 0));
  for (int x = 100; x < 300; ++x) frame.SetPixel(x, 200 + x % 7, frame.MapColor(0, 0, x & 255));
  if (height > 480) frame.SetPixel(5, 480, frame.MapColor(0, 0, 255));  // never shown
  return frame;
}

TEST_F(SdlTest, AWindowShowsThePictureScaledIntoItsCentredPlaceOnBlack) {
  struct Case {
    ScaleMode mode;
    int width, height;
    Rect place;
  } cases[] = {
      {ScaleMode::Fit, 640, 480, {0, 0, 640, 480}},  // the window as it opens: 1:1
      {ScaleMode::Fit, 640, 481, {0, 0, 640, 480}},  // a row more: the picture stays 1:1
      {ScaleMode::Fit, 1000, 700, {33, 0, 933, 700}},
      {ScaleMode::Fit, 1000, 760, {0, 5, 1000, 750}},
      {ScaleMode::Fit, 600, 400, {33, 0, 533, 400}},
      {ScaleMode::Integer, 1000, 700, {180, 110, 640, 480}},
      {ScaleMode::Integer, 1020, 760, {190, 140, 640, 480}},
      {ScaleMode::Integer, 600, 400, {-20, -40, 640, 480}},  // the centre part
  };
  for (int bits : {16, 24})
    for (const Case& c : cases) {
      SdlBackend backend("test", ScreenSettings{c.mode, false});
      DisplayRequest request;
      request.FullScreen = false;
      request.BitCount = bits;
      int width = 0, height = 0;
      std::string error;
      ASSERT_TRUE(backend.Open(request, width, height, error)) << error;
      // The back surface has a row more than the client area; its bottom row is cut off.
      EXPECT_EQ(width, 640);
      EXPECT_EQ(height, 481);
      int clientWidth = 0, clientHeight = 0;
      SDL_GetWindowSize(backend.Window(), &clientWidth, &clientHeight);
      EXPECT_EQ(clientWidth, 640);
      EXPECT_EQ(clientHeight, 480);
      TSurface frame = MarkedFrame(width, height, bits);
      SDL_SetWindowSize(backend.Window(), c.width, c.height);
      ASSERT_TRUE(backend.Present(frame));
      EXPECT_TRUE(ShowsPictureIn(backend.Window(), frame, c.place))
          << bits << " bits, " << c.width << "x" << c.height;
      // The next frame sends only what changed, and the window shows the new frame whole.
      for (int x = 300; x < 340; ++x) frame.SetPixel(x, 100, frame.MapColor(200, 10, 10));
      ASSERT_TRUE(backend.Present(frame));
      EXPECT_TRUE(ShowsPictureIn(backend.Window(), frame, c.place))
          << bits << " bits, " << c.width << "x" << c.height << ", second frame";
      backend.Close();
      EXPECT_FALSE(backend.Present(frame));
    }
}

// The dummy display is 1024 x 768: a window pulled larger is made to fit before any frame is
// scaled into it, and frames go on in the window of that size.
TEST_F(SdlTest, AWindowLargerThanTheDisplayIsMadeToFitBeforeAFrameIsShown) {
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  struct Case {
    int width, height, fitWidth, fitHeight;
  } cases[] = {{8000, 8000, display.w, display.h},
               {8000, 600, display.w, 600},
               {900, display.h + 1, 900, display.h}};
  for (const Case& c : cases) {
    SdlBackend backend("test", ScreenSettings{ScaleMode::Fit, false});
    DisplayRequest request;
    request.FullScreen = false;
    int width = 0, height = 0;
    std::string error;
    ASSERT_TRUE(backend.Open(request, width, height, error)) << error;
    const TSurface frame = MarkedFrame(width, height, 24);
    SDL_SetWindowSize(backend.Window(), c.width, c.height);
    EXPECT_FALSE(backend.Present(frame)) << c.width << "x" << c.height;
    int now = 0, nowHeight = 0;
    SDL_GetWindowSize(backend.Window(), &now, &nowHeight);
    EXPECT_EQ(now, c.fitWidth) << c.width << "x" << c.height;
    EXPECT_EQ(nowHeight, c.fitHeight) << c.width << "x" << c.height;
    ASSERT_TRUE(backend.Present(frame));
    const SDL_Surface* shown = SDL_GetWindowSurface(backend.Window());
    EXPECT_EQ(shown->w, c.fitWidth);
    EXPECT_EQ(shown->h, c.fitHeight);
    backend.Close();
  }
}

TEST_F(SdlTest, FullScreenKeepsTheDesktopModeAndLetterboxesThe640By480Frame) {
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  for (const ScaleMode mode : {ScaleMode::Fit, ScaleMode::Integer}) {
    SdlBackend backend("test", ScreenSettings{mode, false});
    DisplayRequest request;  // 640 x 480 x 16, full screen
    int width = 0, height = 0;
    std::string error;
    ASSERT_TRUE(backend.Open(request, width, height, error)) << error;
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(SDL_GetWindowFlags(backend.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    SDL_DisplayMode now{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &now), 0);
    EXPECT_EQ(now.w, desktop.w);
    EXPECT_EQ(now.h, desktop.h);
    const TSurface frame = MarkedFrame(width, height, 16);
    ASSERT_TRUE(backend.Present(frame));
    SDL_Surface* shown = SDL_GetWindowSurface(backend.Window());
    EXPECT_TRUE(ShowsPictureIn(backend.Window(), frame, ExpectedPlace(shown->w, shown->h, mode)));
    EXPECT_FALSE(backend.Lost());
    backend.Close();
  }
}

TEST_F(SdlTest, ModeSwitchFullScreenFrameIsTheChosenModeAtTheTopLeft) {
  SdlBackend backend("test", ScreenSettings{ScaleMode::Fit, true});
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
  ASSERT_TRUE(backend.Present(frame));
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
    SdlBackend backend("test", ScreenSettings{ScaleMode::Fit, true});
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
  int Run(const char* option = nullptr) {
    const char* argv[] = {"/usr/games/VONDRELIX.bin", option, nullptr};
    const ProgramOptions options =
        ParseProgramOptions(ArgumentsOf(option != nullptr ? 2 : 1, argv));
    const SdlKeyNames names;
    Comforts comforts(options, names);
    TApplication application({options, argv[0], sound.Engine(), nullptr, comforts,
                              [this](const std::string& text) { warnings.push_back(text); }});
    return application.Run();
  }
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
  sound.Engine().InitWorks = false;
  int shown = 0;
  SDL_AddEventWatch(CountShown, &shown);
  EXPECT_EQ(Run(), 1);  // a sound failure ends the program with status 1
  SDL_DelEventWatch(CountShown, &shown);
  EXPECT_FALSE(warnings.empty());
  EXPECT_EQ(shown, 0);
  // Start-up still ran to its end.
  EXPECT_TRUE(IntroActive);
  EXPECT_EQ(HenCount, 3);
}

// The window's flags when it is first shown.
int KeepShownFlags(void* flags, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN &&
      *static_cast<Uint32*>(flags) == 0)
    *static_cast<Uint32*>(flags) = SDL_GetWindowFlags(SDL_GetWindowFromID(event->window.windowID));
  return 0;
}

// (The dummy driver cannot make a window resizable; the end-to-end test resizes one on X11.)
TEST_F(ApplicationTest, StartsFullScreenOnTheDesktopModeOrInAWindow) {
  struct Case {
    const char* option;
    bool fullScreen;
  } cases[] = {{nullptr, true}, {"--window", false}, {"--integer-scale", true}};
  for (const Case& c : cases) {
    ResetGameState();
    PushKey(SDLK_ESCAPE, KMOD_NONE);
    Uint32 flags = 0;
    SDL_AddEventWatch(KeepShownFlags, &flags);
    EXPECT_EQ(Run(c.option), 0);
    SDL_DelEventWatch(KeepShownFlags, &flags);
    const char* name = c.option != nullptr ? c.option : "(none)";
    EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
              c.fullScreen)
        << name;
    EXPECT_NE(flags & SDL_WINDOW_ALLOW_HIGHDPI, 0u) << name;
  }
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
