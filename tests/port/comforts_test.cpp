// The port's comforts without a window: where a window goes back, the message layer's timing,
// the screenshot's name and folder.
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>
#include <vector>

#include "port/messages.h"
#include "port/screenshot.h"
#include "port/settings.h"
#include "port/window_keeper.h"
#include "tests/environment.h"
#include "tests/port/fake_key_names.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

// Checks window placement, the overlay's message timing and the screenshot paths by calling the
// port with fixed displays, times and folders, so no window or real clock is needed. A placement
// row holds the remembered rectangle, the displays present and the rectangle expected back, and
// one loop runs them all. The overlay is given its time in milliseconds, so a test walks through a
// message's life by passing larger numbers. The folder tests write real files in scratch
// directories.
struct PlaceCase {
  const char* What;
  TWindowPlacement Left;  // as remembered
  bool HasPlace;
  std::vector<DisplayArea> Displays;
  TWindowPlacement Back;  // where it goes back
};

TEST(WindowPlace, PutBackWhereItStillFitsElseCentredAndNoLargerThanTheScreen) {
  constexpr int kC = kCentred;
  // Sizes are cut to the second rectangle of a display: 1400 by 900 on small comes back as 1024 by
  // 736, not 1024 by 768.
  const DisplayArea full{{0, 0, 1920, 1080}, {0, 0, 1920, 1050}};
  const DisplayArea second{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
  const DisplayArea small{{0, 0, 1024, 768}, {0, 32, 1024, 736}};
  // Place and size are judged apart. At 700, 500 a 700 by 500 window would reach 1400 across on a
  // screen 1024 wide, so it loses its place but keeps its size. With no display there is nothing
  // to cut the size to.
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
  const FakeKeyNames names;
  // No file is loaded, so these are the built-in defaults.
  const Settings settings(names);
  EXPECT_EQ(settings->WindowWidth, kFieldWidth);
  EXPECT_EQ(settings->WindowHeight, kFieldHeight);
}

TEST(Overlay, AMessageShowsForTwoSecondsThenFades) {
  Overlay overlay;
  EXPECT_EQ(overlay.At(0).Text, "");
  overlay.Show("Volume 70 %", 1000);
  EXPECT_EQ(overlay.At(1000).Text, "Volume 70 %");
  EXPECT_EQ(overlay.At(1000).Alpha, 255);
  EXPECT_EQ(overlay.At(1000 + kMessageShownMs).Alpha, 255);
  // Half way through the fade alpha should be near 127; the bounds leave room for rounding.
  const int halfWay = overlay.At(1000 + kMessageShownMs + kMessageFadeMs / 2).Alpha;
  EXPECT_GT(halfWay, 100);
  EXPECT_LT(halfWay, 155);
  // Alpha is still 255 at this instant, yet Changing already answers true because the fade starts
  // here.
  EXPECT_TRUE(overlay.Changing(1000 + kMessageShownMs));
  EXPECT_EQ(overlay.At(1000 + kMessageShownMs + kMessageFadeMs).Text, "");
  EXPECT_FALSE(overlay.Changing(1001 + kMessageShownMs + kMessageFadeMs));
}

TEST(Overlay, AHeldMessageStaysBehindPassingOnes) {
  Overlay overlay;
  overlay.Hold("Paused");
  EXPECT_EQ(overlay.At(99999).Text, "Paused");
  EXPECT_EQ(overlay.At(99999).Alpha, 255);
  EXPECT_FALSE(overlay.Changing(99999));
  overlay.Show("Muted", 100000);
  EXPECT_EQ(overlay.At(100000).Text, "Muted");
  // The held text is back at the very millisecond the passing one ends, with no empty gap.
  EXPECT_EQ(overlay.At(100000 + kMessageShownMs + kMessageFadeMs).Text, "Paused");
  overlay.Release();
  EXPECT_EQ(overlay.At(200000).Text, "");
}

TEST(Screenshot, NamedByTheTimeAndNeverWrittenOver) {
  ScratchDir dir;
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so month 0 becomes 01 in the name.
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
    // The file must exist before the next pass: the time stays the same, and only the taken name
    // makes ScreenshotPath go on to -2 and -3.
    std::ofstream(path) << "taken";
  }
}

TEST(Screenshot, ThePicturesFolderAsXdgUserDirFindsIt) {
  ScratchDir dir;
  const std::string home = (dir.path() / "home").string();
  const std::string config = (dir.path() / "config").string();
  // The stream below creates a file but not its folder. The home is left uncreated, so the answer
  // can't depend on it existing.
  std::filesystem::create_directories(config);
  ScopedEnvironment setHome("HOME", home.c_str());
  ScopedEnvironment setConfig("XDG_CONFIG_HOME", config.c_str());
  EXPECT_EQ(PicturesFolder(), std::filesystem::path(home) / "Pictures");
  const std::pair<const char*, std::string> cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
      {"# mine\nXDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/Pictures"},  // the home itself: none chosen
      {"XDG_PICTURES_DIR=\"$HOME\"\n", home + "/Pictures"},
  };
  for (const auto& [dirs, folder] : cases) {
    // Opening the stream truncates the file, so each row replaces the last, and PicturesFolder has
    // to read it afresh on each call.
    std::ofstream(std::filesystem::path(config) / "user-dirs.dirs") << dirs;
    EXPECT_EQ(PicturesFolder(), std::filesystem::path(folder)) << dirs;
  }
}

}  // namespace
}  // namespace vx
