// The main window's handlers over a display in memory: start-up, the key table in every phase
// and with every modifier, the display switch's states, and the caption.
#include "game/mainform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/form.h"
#include "game/sound_steps.h"
#include "game/state.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/silent_sound.h"

namespace vx {
namespace {

class RecordingWindow : public FormWindow {
 public:
  TWindowPlacement GetPlacement() override { return current; }
  void SetPlacement(const TWindowPlacement& p) override { restored.push_back(p); }
  void SyncWindow(const std::string& caption_, int cursor_, TBorderStyle border_) override {
    caption = caption_;
    cursor = cursor_;
    border = border_;
  }
  TWindowPlacement current{10, 20, 700, 500, false};
  std::vector<TWindowPlacement> restored;
  std::string caption;
  int cursor = crDefault;
  TBorderStyle border = bsSingle;
};

// Records what the surface's coming-up sees, and can refuse every full-screen mode.
class RecordingBackend : public HeadlessBackend {
 public:
  bool Open(const DisplayRequest& request, int& width, int& height, std::string& error) override {
    requests.push_back(request);
    clockRunningAtOpen.push_back(MainForm->DXTimer.Enabled());
    bordersAtOpen.push_back(static_cast<RecordingWindow*>(MainForm->Window)->border);
    return HeadlessBackend::Open(request, width, height, error);
  }
  std::vector<DisplayRequest> requests;
  std::vector<bool> clockRunningAtOpen;
  std::vector<TBorderStyle> bordersAtOpen;
};

class MainFormTest : public ::testing::Test {
 protected:
  MainFormTest() {
    ResetGameState();
    FixedSeed = 7;
    MainForm = &form;
    form.Window = &window;
    form.DXDraw.SetBackend(&backend);
    form.FormCreate(&form);
    form.DXDraw.Initialize();  // the window is shown
  }
  ~MainFormTest() override {
    form.DXDraw.Finalize();
    MainForm = nullptr;
    FixedSeed.reset();
  }
  void Press(std::uint16_t key, TShiftState shift = 0) { form.FormKeyDown(&form, key, shift); }

  SilentSound sound;
  RecordingBackend backend;  // outlives the form, whose surface goes down at its end
  RecordingWindow window;
  TMainForm form;
};

// What the game's start looks like from outside: the display asked for full screen at
// 640 x 480 x 16, the clock running, and a window without border or cursor.
TEST_F(MainFormTest, StartUpShowsTheGameFullScreenAndStartsTheClock) {
  ASSERT_EQ(backend.requests.size(), 1u);
  EXPECT_TRUE(backend.requests[0].FullScreen);
  EXPECT_EQ(backend.requests[0].Width, 640);
  EXPECT_EQ(backend.requests[0].Height, 480);
  EXPECT_EQ(backend.requests[0].BitCount, 16);
  EXPECT_TRUE(form.DXDraw.Initialized());
  form.SyncWindow();  // as the program does when it shows the window
  EXPECT_EQ(window.caption, "Vondrelix");
  EXPECT_EQ(window.border, bsNone);
  EXPECT_EQ(window.cursor, crNone);
  EXPECT_TRUE(form.DXTimer.Enabled());
  EXPECT_FALSE(form.CloseRequested);
}

enum Phase { kIntro, kPlay, kLevelBreak, kSurfaceDown };

void EnterPhase(TMainForm& form, Phase phase) {
  IntroActive = phase == kIntro;
  LevelBreakActive = phase == kLevelBreak;
  if (phase == kSurfaceDown) form.DXDraw.Finalize();
}

// What the keys may change; everything else of the game state must stay as it was.
struct KeyEffects {
  bool JetHeading, BombActive;
  std::int32_t BombX, BombY;
  bool Close;
  friend bool operator==(const KeyEffects&, const KeyEffects&) = default;
};

KeyEffects Effects(const TMainForm& form) {
  return {JetHeading, BombActive, BombX, BombY, form.CloseRequested};
}

TEST_F(MainFormTest, KeyTableActsInEveryPhaseWithAnyModifier) {
  struct Row {
    const char* what;
    std::uint16_t key;
    bool bombBefore;
    bool headingBefore;
    KeyEffects after;  // JetX is 123 before each press
  } rows[] = {
      {"Escape closes", VK_ESCAPE, false, false, {false, false, 0, 0, true}},
      {"Left turns left", VK_LEFT, false, true, {false, false, 0, 0, false}},
      {"Right turns right", VK_RIGHT, false, false, {true, false, 0, 0, false}},
      {"Space drops a bomb under the jet's centre",
       VK_SPACE,
       false,
       false,
       {false, true, 123 + 221 / 2, 60, false}},
      {"Space while a bomb falls does nothing",
       VK_SPACE,
       true,
       false,
       {false, true, 5, 300, false}},
      {"Up does nothing", 38, false, true, {true, false, 0, 0, false}},
      {"A does nothing", 'A', false, false, {false, false, 0, 0, false}},
  };
  for (Phase phase : {kIntro, kPlay, kLevelBreak, kSurfaceDown}) {
    for (TShiftState shift : {0u, unsigned{ssShift}, unsigned{ssCtrl}, unsigned{ssAlt},
                              unsigned{ssShift | ssCtrl | ssAlt}}) {
      for (const Row& row : rows) {
        EnterPhase(form, phase);
        JetX = 123;
        JetHeading = row.headingBefore;
        BombActive = row.bombBefore;
        BombX = row.bombBefore ? 5 : 0;
        BombY = row.bombBefore ? 300 : 0;
        form.CloseRequested = false;
        const std::string before = FormatGameState(" ");

        Press(row.key, shift);
        const KeyEffects got = Effects(form);
        EXPECT_EQ(got, row.after) << row.what << ", phase " << phase << ", shift " << shift;
        // Nothing else of the game changed.
        JetHeading = row.headingBefore;
        BombActive = row.bombBefore;
        BombX = row.bombBefore ? 5 : 0;
        BombY = row.bombBefore ? 300 : 0;
        EXPECT_EQ(FormatGameState(" "), before) << row.what << ", phase " << phase;
        if (phase == kSurfaceDown) {
          EXPECT_FALSE(form.DXDraw.Initialized()) << row.what;
        }
      }
      if (phase == kSurfaceDown) form.DXDraw.Initialize();
    }
  }
}

TEST_F(MainFormTest, EnterSwitchesTheDisplayOnlyWithAltInEveryPhase) {
  for (Phase phase : {kIntro, kPlay, kLevelBreak}) {
    EnterPhase(form, phase);
    const bool fullScreen = form.DXDraw.Options.Contains(doFullScreen);
    const std::string state = FormatGameState(" ");
    Press(VK_RETURN, ssShift | ssCtrl);
    EXPECT_EQ(form.DXDraw.Options.Contains(doFullScreen), fullScreen) << phase;
    Press(VK_RETURN, ssAlt);
    EXPECT_NE(form.DXDraw.Options.Contains(doFullScreen), fullScreen) << phase;
    EXPECT_TRUE(form.DXDraw.Initialized()) << phase;
    EXPECT_EQ(FormatGameState(" "), state) << "the game goes on where it was, phase " << phase;
  }
}

TEST_F(MainFormTest, AltEnterWalksTheDisplayStates) {
  struct State {
    bool fullScreen;
    TBorderStyle border;
    int cursor;
    int depth;
    int surfaceWidth, surfaceHeight;
  } states[] = {
      {true, bsNone, crNone, 16, 640, 480},          // at start
      {false, bsSizeable, crDefault, 24, 640, 481},  // window
      {true, bsNone, crNone, 24, 640, 480},          // full screen after a switch
      {false, bsSizeable, crDefault, 24, 640, 481},  // window again
  };
  for (std::size_t i = 0; i < std::size(states); ++i) {
    if (i > 0) Press(VK_RETURN, ssAlt);
    const State& s = states[i];
    EXPECT_EQ(form.DXDraw.Options.Contains(doFullScreen), s.fullScreen) << i;
    EXPECT_EQ(form.BorderStyle, s.border) << i;
    EXPECT_EQ(form.Cursor, s.cursor) << i;
    EXPECT_EQ(form.DXDraw.Display.BitCount, s.depth) << i;
    EXPECT_EQ(form.DXDraw.Display.Width, 640) << i;
    EXPECT_EQ(form.DXDraw.Display.Height, 480) << i;
    EXPECT_EQ(form.DXDraw.Surface().Width(), s.surfaceWidth) << i;
    EXPECT_EQ(form.DXDraw.Surface().Height(), s.surfaceHeight) << i;
    EXPECT_EQ(form.DXDraw.Surface().BitCount(), s.depth) << i;
    ASSERT_EQ(backend.requests.size(), i + 1);
    EXPECT_EQ(backend.requests[i].FullScreen, s.fullScreen) << i;
    // The surface was down, and the clock stopped, while it came up again; the window had its
    // new border and cursor by then.
    if (i > 0) {
      EXPECT_FALSE(backend.clockRunningAtOpen[i]) << i;
      EXPECT_EQ(backend.bordersAtOpen[i], s.border) << i;
      EXPECT_EQ(window.cursor, s.cursor) << i;
    }
    EXPECT_TRUE(form.DXTimer.Enabled()) << i;
  }
}

TEST_F(MainFormTest, WindowPlacementIsStoredForFullScreenAndPutBackAfter) {
  Press(VK_RETURN, ssAlt);  // to a window: started in full screen, nothing stored
  EXPECT_TRUE(window.restored.empty());
  EXPECT_FALSE(form.PlacementStored);
  window.current = TWindowPlacement{33, 44, 800, 600, true};
  Press(VK_RETURN, ssAlt);  // to full screen: the window's placement is kept
  EXPECT_TRUE(form.PlacementStored);
  window.current = TWindowPlacement{};
  Press(VK_RETURN, ssAlt);  // back to the window where it was
  ASSERT_EQ(window.restored.size(), 1u);
  EXPECT_EQ(window.restored[0].Left, 33);
  EXPECT_EQ(window.restored[0].Top, 44);
  EXPECT_EQ(window.restored[0].Width, 800);
  EXPECT_EQ(window.restored[0].Height, 600);
  EXPECT_TRUE(window.restored[0].Maximized);
  EXPECT_FALSE(form.PlacementStored);
}

TEST_F(MainFormTest, FullScreenWithoutAModeLeavesTheSurfaceDownUntilTheNextSwitch) {
  Press(VK_RETURN, ssAlt);  // window
  backend.MaxModeWidth = backend.MaxModeHeight = 0;
  Press(VK_RETURN, ssAlt);  // full screen at 24 bits: no mode
  ASSERT_EQ(backend.errors.size(), 1u);
  EXPECT_EQ(backend.errors[0], "Display mode cannot be changed (640x480 24bit)");
  EXPECT_FALSE(form.DXDraw.Initialized());
  EXPECT_FALSE(form.DXDraw.CanDraw());
  EXPECT_FALSE(form.DXTimer.Enabled());
  Press(VK_RETURN, ssAlt);  // the window needs no mode
  EXPECT_TRUE(form.DXDraw.Initialized());
  EXPECT_FALSE(form.DXDraw.Options.Contains(doFullScreen));
  EXPECT_TRUE(form.DXTimer.Enabled());
  backend.MaxModeWidth = 640, backend.MaxModeHeight = 480;
}

TEST_F(MainFormTest, CaptionFollowsActivationAndTheClockKeepsRunning) {
  SetApplicationTitle("Vondrelix");
  form.DXTimerDeactivate(&form);
  EXPECT_EQ(form.Caption, "Vondrelix [Pause]");
  EXPECT_TRUE(form.DXTimer.Enabled());
  form.DXTimerActivate(&form);
  EXPECT_EQ(form.Caption, "Vondrelix");
  SetApplicationTitle("vondrelix");
  form.DXTimer.OnDeactivate(nullptr);
  EXPECT_EQ(form.Caption, "vondrelix [Pause]");
}

}  // namespace
}  // namespace vx
