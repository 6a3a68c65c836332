// The run recorded through the application's own key path (SDL events under the dummy driver),
// played back by the headless runner and by the game itself: the same frames either way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/state.h"
#include "platform/application.h"
#include "platform/headless/headless.h"
#include "platform/headless/silent_sound.h"
#include "port/png_file.h"
#include "port/replay.h"
#include "port/replay_load.h"
#include "tests/environment.h"
#include "tests/platform/comforted_application.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

struct Pushed {
  int Pass;
  SDL_Keycode Key;  // 0: a window event instead
  Uint16 Mod = 0;
  Uint8 WindowEvent = 0;
};

void Push(const Pushed& p) {
  SDL_Event event{};
  if (p.Key != 0) {
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = p.Key;
    event.key.keysym.mod = p.Mod;
  } else {
    event.type = SDL_WINDOWEVENT;
    event.window.event = p.WindowEvent;
  }
  SDL_PushEvent(&event);
}

// The runner's play of a replay: presses before their frame, one tick a frame; the state after
// each frame, and the picture after the last.
std::vector<std::string> RunnerTrace(const Replay& replay, RgbPicture* last = nullptr) {
  ResetGameState();
  HeadlessGame game(replay.Seed, replay.Depth, replay.SwitchDepths);
  std::vector<std::string> states;
  std::size_t next = 0;
  for (long long frame = 1; frame <= replay.Frames && !game.Closed(); ++frame) {
    for (; next < replay.Events.size() && replay.Events[next].Frame <= frame; ++next)
      game.Press(replay.Events[next].Key, replay.Events[next].Shift);
    if (!game.Tick()) break;
    states.push_back(FormatGameState(" "));
  }
  if (last != nullptr) *last = CopyRgb(game.Surface(), 640, 480);
  return states;
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class ReplayWireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = dir_.path().string();
    config_ = (dir_.path() / "config").string();
    data_ = (dir_.path() / "data").string();
    fs::create_directories(dir_.path() / "config" / "vondrelix");
    // A focus loss pauses: those passes must not count as frames.
    std::ofstream(dir_.path() / "config" / "vondrelix" / "settings.ini")
        << "pause_on_focus_loss = on\nfullscreen = off\n";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0);
  }
  void TearDown() override { SDL_Quit(); }

  // Plays the passes with the events pushed before them; the game state after each frame run,
  // by frame, and the run as recorded at the end.
  std::vector<std::string> Play(int passes, const std::vector<Pushed>& pushed, Replay& run,
                                const Replay* playing = nullptr) {
    ResetGameState();
    ComfortedApplication started(sound_.Engine(), 7);
    Comforts& comforts = started.comforts;
    TApplication& application = started.application;
    if (playing != nullptr) comforts.PlayReplay(*playing);
    EXPECT_TRUE(application.Start());
    std::vector<std::string> states;
    for (int pass = 0; pass < passes; ++pass) {
      for (const Pushed& p : pushed)
        if (p.Pass == pass) Push(p);
      const long long before = comforts.Run()->Frames();
      EXPECT_TRUE(application.RunOnce()) << pass;
      const long long after = comforts.Run()->Frames();
      EXPECT_LE(after - before, 1) << pass;
      if (after > before) states.push_back(FormatGameState(" "));
      paused_.push_back(comforts.Paused());
      // What stands over the picture once any passing message has gone.
      held_.emplace_back(comforts.Messages().At(SDL_GetTicks64() + 60'000).Text);
    }
    ended_ = comforts.ReplayEnded();
    run = *comforts.Run()->Snapshot();
    // The screenshots the worker still writes are told before the end.
    for (int i = 0; i < 200 && FilesIn(fs::path(home_) / "Pictures", ".png").size() < shots_; ++i)
      SDL_Delay(10);
    EXPECT_EQ(application.Finish(), 0);
    return states;
  }

  ScratchDir dir_;
  std::string home_, config_, data_;
  ScopedEnvironment setHome_{"HOME", nullptr};
  ScopedEnvironment setConfig_{"XDG_CONFIG_HOME", nullptr};
  ScopedEnvironment setData_{"XDG_DATA_HOME", nullptr};
  SilentSound sound_;
  std::vector<bool> paused_;
  std::vector<std::string> held_;
  bool ended_ = false;
  std::size_t shots_ = 0;

  void Environment() {
    setHome_.Set(home_.c_str());
    setConfig_.Set(config_.c_str());
    setData_.Set(data_.c_str());
  }
};

// Steering, bombs, two pauses, a display switch each way and a focus loss (which pauses): the
// runner given the recorded run goes through the same states, frame for frame.
const std::vector<Pushed> kKeys = {
    {230, SDLK_LEFT},
    {240, SDLK_SPACE},
    {250, SDLK_p},
    {270, SDLK_LEFT},  // the menu's: dropped
    {290, SDLK_p},
    {300, SDLK_RIGHT},
    {305, SDLK_SPACE},
    {320, SDLK_RETURN, KMOD_LALT},
    {330, SDLK_LEFT},
    {340, 0, 0, SDL_WINDOWEVENT_FOCUS_LOST},
    {350, SDLK_SPACE},  // while the focus is away: paused, dropped
    {370, 0, 0, SDL_WINDOWEVENT_FOCUS_GAINED},
    {380, SDLK_RETURN, KMOD_LALT},
    {390, SDLK_SPACE},
    {400, SDLK_RIGHT},
    {420, SDLK_SPACE},
};

TEST_F(ReplayWireTest, ARunRecordedThroughTheKeysPlaysToTheSameTraceInTheRunner) {
  Environment();
  Replay run;
  const std::vector<std::string> states = Play(480, kKeys, run);
  // The pauses held passes: fewer frames than passes, and as many as the states seen.
  EXPECT_EQ(run.Frames, static_cast<long long>(states.size()));
  EXPECT_LT(run.Frames, 480 - 30);
  EXPECT_TRUE(paused_[260]);
  EXPECT_TRUE(paused_[355]);
  EXPECT_EQ(run.Seed, 7u);
  // Every game key the game was handed: 2 x Alt+Enter, 4 steers, 4 bombs (not the menu's Left,
  // nor the bomb while the focus was away).
  EXPECT_EQ(run.Events.size(), 10u) << WriteReplay(run);
  // Started in a window: the first switch into full screen (24 bits), the second into a window of
  // the desktop's depth, which the run keeps.
  EXPECT_EQ(run.SwitchDepths[0], 24);
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
  EXPECT_EQ(run.SwitchDepths[1], SDL_BITSPERPIXEL(desktop.format) <= 16 ? 16 : 24);
  EXPECT_EQ(RunnerTrace(run), states);
}

TEST_F(ReplayWireTest, F12sPictureHoldsTheRunToItsOwnFrameInPlayAndWhilePaused) {
  Environment();
  std::vector<Pushed> keys = kKeys;
  keys.push_back({260, SDLK_F12});  // paused: the held frame
  keys.push_back({335, SDLK_F12});  // in play
  shots_ = 2;
  Replay run;
  Play(480, keys, run);
  const std::vector<fs::path> shots = FilesIn(fs::path(home_) / "Pictures", ".png");
  ASSERT_EQ(shots.size(), 2u);
  std::vector<long long> frames;
  for (const fs::path& shot : shots) {
    Replay inside;
    std::string why;
    ASSERT_TRUE(LoadReplayFile(shot.string(), inside, why)) << why;
    frames.push_back(inside.Frames);
    RgbPicture made;
    RunnerTrace(inside, &made);
    const RgbPicture saved = ReadPng(shot);
    EXPECT_EQ(saved.Width, made.Width);
    EXPECT_EQ(saved.Height, made.Height);
    EXPECT_TRUE(saved.Rgb == made.Rgb) << shot;
  }
  std::sort(frames.begin(), frames.end());
  // The paused one is of a frame before the second's; neither is the run's end.
  EXPECT_LT(frames[0], frames[1]);
  EXPECT_LT(frames[1], run.Frames);
}

TEST_F(ReplayWireTest, F9SavesTheRunSoFarAndTheRunnerPlaysIt) {
  Environment();
  std::vector<Pushed> keys = kKeys;
  keys.push_back({360, SDLK_F9});  // paused by the focus loss
  Replay run;
  const std::vector<std::string> states = Play(480, keys, run);
  const std::vector<fs::path> saved =
      FilesIn(fs::path(data_) / "vondrelix" / "replays", ".vxreplay");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0].filename().string().starts_with("vondrelix-"));
  Replay file;
  std::string why;
  ASSERT_TRUE(LoadReplayFile(saved[0].string(), file, why)) << why;
  ASSERT_GT(file.Frames, 250);
  ASSERT_LT(file.Frames, run.Frames);
  const std::vector<std::string> played = RunnerTrace(file);
  EXPECT_EQ(played, std::vector<std::string>(states.begin(), states.begin() + file.Frames));
}

// The game plays the replay at its frames, the player's steering left out, and holds the last.
TEST_F(ReplayWireTest, TheGamePlaysAReplayToItsEndAndHoldsTheLastFrame) {
  Environment();
  Replay run;
  const std::vector<std::string> states = Play(480, kKeys, run);
  // The player's keys while it plays are not the game's; P still pauses.
  const std::vector<Pushed> player = {
      {240, SDLK_RIGHT}, {245, SDLK_SPACE}, {250, SDLK_p}, {280, SDLK_p}, {300, SDLK_LEFT}};
  Replay again;
  paused_.clear();
  held_.clear();
  const std::vector<std::string> replayed = Play(520, player, again, &run);
  EXPECT_TRUE(ended_);
  EXPECT_TRUE(paused_[260]);
  EXPECT_EQ(held_[200], "Replay");
  EXPECT_EQ(held_[260], "");  // the pause menu says "Paused" itself
  EXPECT_EQ(held_[290], "Replay");
  EXPECT_EQ(held_.back(), "Replay ended");
  EXPECT_EQ(replayed, states);
  EXPECT_EQ(again.Frames, run.Frames);
  EXPECT_EQ(WriteReplay(again), WriteReplay(run));
}

// A replay recorded full screen at 16 bits plays at 16 bits in a window too: the frames are the
// runner's, not the desktop's depth.
TEST_F(ReplayWireTest, AReplayPlaysAtItsOwnDepthInAWindow) {
  Environment();
  for (const int depth : {16, 24}) {
    SCOPED_TRACE(depth);
    Replay given;
    given.Seed = 11;
    given.Depth = depth;
    given.Frames = 300;
    given.Events = {{220, VK_LEFT, 0}, {230, VK_SPACE, 0}, {260, VK_RIGHT, 0}};
    Replay again;
    const std::vector<std::string> played = Play(320, {}, again, &given);
    EXPECT_TRUE(ended_);
    EXPECT_EQ(again.Depth, depth);
    EXPECT_EQ(played, RunnerTrace(given));
  }
}

// The game's --replay switches to the replay's depths, not its own: a run recorded on a 16-bit
// desktop from full screen (its first switch into a 16-bit window) plays so here too, where the
// switch goes the other way, into full screen; F12's picture after the switch is the runner's.
TEST_F(ReplayWireTest, TheGameSwitchesAtTheReplaysDepths) {
  Environment();
  Replay given;
  given.Seed = 11;
  given.Depth = 24;
  given.SwitchDepths = {16, 24};
  given.Frames = 300;
  given.Events = {{150, VK_RETURN, ssAlt}, {220, VK_LEFT, 0}, {230, VK_SPACE, 0}};
  shots_ = 1;
  Replay again;
  Play(320, {{260, SDLK_F12}}, again, &given);
  EXPECT_EQ(again.SwitchDepths, given.SwitchDepths);
  const std::vector<fs::path> shots = FilesIn(fs::path(home_) / "Pictures", ".png");
  ASSERT_EQ(shots.size(), 1u);
  Replay inside;
  std::string why;
  ASSERT_TRUE(LoadReplayFile(shots[0].string(), inside, why)) << why;
  ASSERT_GT(inside.Frames, 150);
  EXPECT_EQ(inside.SwitchDepths, given.SwitchDepths);
  RgbPicture made, at24;
  RunnerTrace(inside, &made);
  const RgbPicture saved = ReadPng(shots[0]);
  EXPECT_TRUE(saved.Rgb == made.Rgb);
  // The control: the switch at 24 bits draws another picture.
  inside.SwitchDepths = kVersion1SwitchDepths;
  RunnerTrace(inside, &at24);
  EXPECT_FALSE(saved.Rgb == at24.Rgb);
}

}  // namespace
}  // namespace vx
