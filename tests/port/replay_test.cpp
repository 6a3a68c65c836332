// Replays: the text written reads back as the same run, bad files are one line of error each,
// and the recorder takes presses down by the game frame they come before.
#include "port/replay.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "game/state.h"
#include "platform/headless/headless.h"

namespace vx {
namespace {

Replay ReadText(const std::string& text) {
  std::istringstream in(text);
  return ReadReplay(in);
}

std::string ErrorOf(const std::string& text) {
  try {
    ReadText(text);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(accepted)";
}

void ExpectSame(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.Version, b.Version);
  EXPECT_EQ(a.GameVersion, b.GameVersion);
  EXPECT_EQ(a.Seed, b.Seed);
  EXPECT_EQ(a.Depth, b.Depth);
  EXPECT_EQ(a.SwitchDepths, b.SwitchDepths);
  EXPECT_EQ(a.Frames, b.Frames);
  ASSERT_EQ(a.Events.size(), b.Events.size());
  for (std::size_t i = 0; i < a.Events.size(); ++i) {
    EXPECT_EQ(a.Events[i].Frame, b.Events[i].Frame) << i;
    EXPECT_EQ(a.Events[i].Key, b.Events[i].Key) << i;
    EXPECT_EQ(a.Events[i].Shift, b.Events[i].Shift) << i;
  }
}

TEST(ReplayFormat, WritesTheDocumentedTextAndReadsItBack) {
  Replay replay;
  replay.Seed = 4294967295u;
  replay.Depth = 24;
  replay.SwitchDepths = {24, 16};
  replay.Frames = 900;
  replay.Events = {{1, VK_SPACE, 0},
                   {1, VK_LEFT, 0},
                   {202, VK_RETURN, ssAlt},
                   {202, VK_RIGHT, ssShift},
                   {300, 65, ssCtrl},
                   {899, VK_ESCAPE, 0},
                   {900, VK_RETURN, ssCtrl | ssShift | ssAlt}};
  const std::string text = WriteReplay(replay);
  EXPECT_EQ(
      text,
      std::string("vondrelix-replay 2\ngame ") + kGameVersion +
          "\nseed 4294967295\ndepth 24\nswitch-depths 24 16\nframes 900\n1 space\n1 left\n202 "
          "alt+enter\n"
          "202 shift+right\n300 ctrl+vk65\n899 escape\n900 ctrl+shift+alt+enter\nend\n");
  ExpectSame(ReadText(text), replay);

  // No presses, no frames; and a file written on Windows, with comments and blank lines.
  Replay empty;
  ExpectSame(ReadText(WriteReplay(empty)), empty);
  const Replay edited = ReadText(
      "vondrelix-replay 2\r\n# mine\r\ngame 0.9\r\n\r\nseed 7\r\ndepth 16\r\n"
      "switch-depths\t16  24\r\nframes 5\r\n3 left   # turn\r\nend\r\n\r\n");
  EXPECT_EQ(edited.GameVersion, "0.9");
  EXPECT_EQ(edited.SwitchDepths, (std::array<int, 2>{16, 24}));
  EXPECT_EQ(edited.Seed, 7u);
  ASSERT_EQ(edited.Events.size(), 1u);
  EXPECT_EQ(edited.Events[0].Key, VK_LEFT);
}

// Version 1, written before the switches' depths were kept: every switch gave the runner's 24.
// It reads as it always did, and is written out again as version 2 meaning the same.
TEST(ReplayFormat, ReadsVersionOneAsSwitchesTo24BitsAndWritesItAsVersionTwo) {
  const std::string old =
      "vondrelix-replay 1\ngame 1.0.0\nseed 73525024\ndepth 16\nframes 599\n"
      "254 left\n300 alt+enter\nend\n";
  const Replay read = ReadText(old);
  EXPECT_EQ(read.Version, 1);
  EXPECT_EQ(read.Depth, 16);
  EXPECT_EQ(read.SwitchDepths, (std::array<int, 2>{24, 24}));
  EXPECT_EQ(read.Frames, 599);
  ASSERT_EQ(read.Events.size(), 2u);
  EXPECT_EQ(read.Events[1].Shift, ssAlt);
  const std::string again = WriteReplay(read);
  EXPECT_EQ(again,
            "vondrelix-replay 2\ngame 1.0.0\nseed 73525024\ndepth 16\nswitch-depths 24 24\n"
            "frames 599\n254 left\n300 alt+enter\nend\n");
  Replay written = read;
  written.Version = 2;
  ExpectSame(ReadText(again), written);
  // A version 1 file has no such line; a version 2 file must have it.
  EXPECT_EQ(ErrorOf("vondrelix-replay 1\ngame 1\nseed 1\ndepth 16\nswitch-depths 24 16\n"),
            "replay line 5: expected \"frames VALUE\"");
  EXPECT_EQ(ErrorOf("vondrelix-replay 2\ngame 1\nseed 1\ndepth 16\nframes 5\nend\n"),
            "replay line 5: expected \"switch-depths ODD EVEN\"");
}

TEST(ReplayFormat, EveryKeyNameReadsBackAsItsKey) {
  for (std::uint16_t key : {VK_LEFT, VK_RIGHT, VK_SPACE, VK_RETURN, VK_ESCAPE, std::uint16_t{1},
                            std::uint16_t{112}, std::uint16_t{65535}}) {
    for (TShiftState shift = 0; shift < 8; ++shift) {
      std::uint16_t readKey = 0;
      TShiftState readShift = 99;
      ASSERT_TRUE(KeyFromName(KeyName(key, shift), readKey, readShift)) << KeyName(key, shift);
      EXPECT_EQ(readKey, key);
      EXPECT_EQ(readShift, shift);
    }
  }
  // One spelling a key: none that the writer would not write.
  std::uint16_t key = 0;
  TShiftState shift = 0;
  for (const char* name : {"alt+ctrl+enter", "vk13", "vk0", "vk65536", "vk065", "Left", "alt+",
                           "shift+shift+left", ""})
    EXPECT_FALSE(KeyFromName(name, key, shift)) << name;
}

const std::string kHead =
    "vondrelix-replay 2\ngame 1.0.0\nseed 1\ndepth 16\nswitch-depths 24 16\nframes 10\n";

TEST(ReplayFormat, ABadFileIsOneLineOfErrorNamingWhatIsWrong) {
  // Lines of comment past the file's limit, each within the line's.
  std::string huge = kHead;
  while (huge.size() <= kMaxReplayBytes) huge += "#" + std::string(4000, 'x') + "\n";
  huge += "end\n";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "not a Vondrelix replay (it does not start \"vondrelix-replay\")"},
      {"hello there\n", "not a Vondrelix replay (it does not start \"vondrelix-replay\")"},
      {"1 space\n2 left\n", "not a Vondrelix replay (it does not start \"vondrelix-replay\")"},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "not a Vondrelix replay (it does not start \"vondrelix-replay\")"},
      {"vondrelix-replay 3\ngame 9\n",
       "replay line 1: format version 3 (this build reads versions 1 to 2)"},
      {"vondrelix-replay 0\ngame 9\n", "replay line 1: bad format version \"0\""},
      {"vondrelix-replay x\n", "replay line 1: bad format version \"x\""},
      {"vondrelix-replay 1\nseed 1\n", "replay line 2: expected \"game VALUE\""},
      {"vondrelix-replay 1\ngame 1\ndepth 16\n", "replay line 3: expected \"seed VALUE\""},
      {"vondrelix-replay 1\ngame 1\nseed 4294967296\n", "replay line 3: bad seed \"4294967296\""},
      {"vondrelix-replay 1\ngame 1\nseed -1\n", "replay line 3: bad seed \"-1\""},
      {"vondrelix-replay 1\ngame 1\nseed 1\ndepth 8\n",
       "replay line 4: depth \"8\" is not 16 or 24"},
      {"vondrelix-replay 1\ngame 1\nseed 1\ndepth 16\nframes 1e3\n",
       "replay line 5: bad frame count \"1e3\""},
      {"vondrelix-replay 1\ngame 1\nseed 1\ndepth 16\nframes 2000000001\n",
       "replay line 5: bad frame count \"2000000001\""},
      {"vondrelix-replay 2\ngame 1\nseed 1\ndepth 16\nswitch-depths 24 16\nframes -1\n",
       "replay line 6: bad frame count \"-1\""},
      // The switches' depths: two of 16 or 24, once, after the depth.
      {"vondrelix-replay 2\ngame 1\nseed 1\ndepth 16\nswitch-depths 8 16\n",
       "replay line 5: switch depth \"8\" is not 16 or 24"},
      {"vondrelix-replay 2\ngame 1\nseed 1\ndepth 16\nswitch-depths 24 032\n",
       "replay line 5: switch depth \"032\" is not 16 or 24"},
      {"vondrelix-replay 2\ngame 1\nseed 1\ndepth 16\nswitch-depths 24 sixteen\n",
       "replay line 5: switch depth \"sixteen\" is not 16 or 24"},
      {"vondrelix-replay 2\ngame 1\nseed 1\ndepth 16\nswitch-depths 16\n",
       "replay line 5: expected \"switch-depths ODD EVEN\""},
      {"vondrelix-replay 2\ngame 1\nseed 1\ndepth 16\nswitch-depths 16 24 24\n",
       "replay line 5: expected \"switch-depths ODD EVEN\""},
      {"vondrelix-replay 2\ngame 1\nseed 1\nswitch-depths 24 16\ndepth 16\n",
       "replay line 4: expected \"depth VALUE\""},
      {"vondrelix-replay 2\ngame 1\nseed 1\ndepth 16\nswitch-depths 24 16\nswitch-depths 24 16\n",
       "replay line 6: expected \"frames VALUE\""},
      {"vondrelix-replay 2\ngame 1\nseed 1\ndepth 16\n",
       "replay line 5: the file ends before its \"switch-depths\" line"},
      {std::string("vondrelix-replay 1\ngame 1\x1b[2J\n"),
       "replay line 2: bad game version \"1\\x1b[2J\""},
      {kHead + "5 space\n3 left\nend\n", "replay line 8: frame 3 comes after frame 5"},
      {kHead + "11 space\nend\n", "replay line 7: a press before frame 11 of 10"},
      {kHead + "0 space\nend\n", "replay line 7: bad frame number \"0\""},
      {kHead + "5 jump\nend\n", "replay line 7: unknown key \"jump\""},
      {kHead + "5 space left\nend\n", "replay line 7: expected \"FRAME KEY\" or \"end\""},
      {kHead + std::string("5 sp\0ce\n", 8) + "end\n", "replay line 7: unknown key \"sp\\x00ce\""},
      // Cut short: in the header, among the presses, in the middle of the last line.
      {"vondrelix-replay 1\ngame 1.0.0\nseed 1\n",
       "replay line 4: the file ends before its \"depth\" line"},
      {kHead + "5 space\n", "replay line 8: the file ends before its \"end\" line (cut short?)"},
      {kHead + "5 space\nen", "replay line 8: expected \"FRAME KEY\" or \"end\""},
      {kHead + "end\n5 space\n", "replay line 8: something after the \"end\" line"},
      {kHead + std::string(kMaxKeyScriptLine + 1, ' ') + "\nend\n",
       "replay line 7: longer than 4096 bytes"},
      {huge, "replay line 1055: the file is longer than 4194304 bytes"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.text);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 60);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// A head, then one byte over and over without end: /dev/zero, or a stream of blank lines.
class Endless : public std::streambuf {
 public:
  Endless(const std::string& head, char fill) : head_(head) {
    std::fill(std::begin(block_), std::end(block_), fill);
  }
  std::size_t Read() const { return read_; }

 protected:
  int_type underflow() override {
    if (!headServed_) {
      headServed_ = true;
      setg(head_.data(), head_.data(), head_.data() + head_.size());
      read_ += head_.size();
      return traits_type::to_int_type(head_[0]);
    }
    setg(block_, block_, block_ + sizeof block_);
    read_ += sizeof block_;
    return traits_type::to_int_type(block_[0]);
  }

 private:
  std::string head_;
  bool headServed_ = false;
  char block_[1024];
  std::size_t read_ = 0;
};

TEST(ReplayFormat, EndlessInputStopsAtALimitInsteadOfBeingReadOn) {
  Endless zeros("vondrelix-replay 1\n", '\0');
  std::istream endless(&zeros);
  try {
    ReadReplay(endless);
    ADD_FAILURE() << "endless zeros were read as a replay";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "replay line 2: longer than 4096 bytes");
  }
  EXPECT_LE(zeros.Read(), 2 * kMaxKeyScriptLine);
  // Blank lines without end: the file's limit ends them.
  Endless newlines(kHead, '\n');
  std::istream blank(&newlines);
  EXPECT_THROW(ReadReplay(blank), std::runtime_error);
  EXPECT_LE(newlines.Read(), kMaxReplayBytes + 2048);
}

TEST(Recorder, TakesEachPressDownBeforeTheGameFrameToCome) {
  Recorder recorder(77, 24, {16, 24});
  recorder.Press(VK_SPACE, 0);  // before the first frame
  recorder.Frame();
  recorder.Frame();
  recorder.Press(VK_LEFT, ssAlt | 0x80);  // a flag the format has no word for is dropped
  // A pause: presses go on reaching the game, frames do not run.
  recorder.Press(VK_RIGHT, 0);
  recorder.Frame();
  recorder.Press(VK_ESCAPE, 0);
  EXPECT_EQ(recorder.Frames(), 3);

  const std::optional<Replay> all = recorder.Snapshot();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->Seed, 77u);
  EXPECT_EQ(all->Depth, 24);
  EXPECT_EQ(all->SwitchDepths, (std::array<int, 2>{16, 24}));
  EXPECT_EQ(all->Frames, 3);
  EXPECT_EQ(all->GameVersion, kGameVersion);
  // The escape comes before frame 4, which the run has not reached.
  ASSERT_EQ(all->Events.size(), 3u);
  EXPECT_EQ(all->Events[0].Frame, 1);
  EXPECT_EQ(all->Events[1].Frame, 3);
  EXPECT_EQ(all->Events[1].Shift, ssAlt);
  EXPECT_EQ(all->Events[2].Frame, 3);

  const std::optional<Replay> two = recorder.Snapshot(2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->Frames, 2);
  EXPECT_EQ(two->Events.size(), 1u);
  EXPECT_EQ(recorder.Snapshot(99)->Frames, 3);
  // What it gives is a file the reader takes.
  ExpectSame(ReadText(WriteReplay(*all)), *all);
}

TEST(Recorder, StopsWhereAFileWouldGrowPastTheReadersLimit) {
  Recorder recorder(1, 16, {24, 24});
  long long frame = 0;
  // Lines of "N ctrl+shift+alt+escape": a few hundred thousand fill the file.
  for (; recorder.Whole() && frame < 1'000'000; ++frame) {
    recorder.Press(VK_ESCAPE, ssCtrl | ssShift | ssAlt);
    recorder.Frame();
  }
  ASSERT_LT(frame, 1'000'000) << "the recording never stopped";
  const long long cut = recorder.Frames();
  EXPECT_FALSE(recorder.Snapshot(cut));
  // Up to the last frame before the first press left out, it is whole and readable.
  const std::optional<Replay> before = recorder.Snapshot(cut - 1);
  ASSERT_TRUE(before);
  const std::string text = WriteReplay(*before);
  EXPECT_LE(text.size(), kMaxReplayBytes);
  EXPECT_EQ(ReadText(text).Events.size(), before->Events.size());
}

// The recorder beside the headless game, fed as the game's key path feeds it: the replay it
// gives plays back to the same game state.
TEST(Recorder, ARecordedRunPlaysBackToTheSameState) {
  std::ifstream keys(VX_CLEAR_LEVEL1_KEYS);
  ASSERT_TRUE(keys);
  const std::vector<KeyEvent> script = ParseKeyScript(keys);
  std::string recordedState;
  std::optional<Replay> replay;
  {
    HeadlessGame game(1, 16);
    Recorder recorder(1, 16, {24, 24});
    std::size_t next = 0;
    for (long long frame = 1; frame <= 585; ++frame) {
      for (; next < script.size() && script[next].Frame <= frame; ++next) {
        game.Press(script[next].Key, script[next].Shift);
        recorder.Press(script[next].Key, script[next].Shift);
      }
      ASSERT_TRUE(game.Tick());
      recorder.Frame();
    }
    recordedState = FormatGameState(" ");
    replay = recorder.Snapshot();
  }
  ASSERT_TRUE(replay);
  const Replay read = ReadText(WriteReplay(*replay));
  HeadlessGame game(read.Seed, read.Depth);
  std::size_t next = 0;
  for (long long frame = 1; frame <= read.Frames; ++frame) {
    for (; next < read.Events.size() && read.Events[next].Frame <= frame; ++next)
      game.Press(read.Events[next].Key, read.Events[next].Shift);
    ASSERT_TRUE(game.Tick());
  }
  EXPECT_EQ(FormatGameState(" "), recordedState);
  EXPECT_NE(recordedState.find("Level=2"), std::string::npos);
}

// A run switched three times on a 16-bit desktop, from full screen: into a window (16 bits), full
// screen (24) and a window again. Its replay keeps the switches' depths, and the headless game
// plays it back to the same frame only with them.
TEST(Recorder, ASwitchedRunPlaysBackAtTheDepthsItsSwitchesGave) {
  using Frame = std::pair<int, std::vector<std::uint8_t>>;
  auto last = [](HeadlessGame& game) {
    const TSurface& frame = game.Surface();
    const std::uint8_t* bytes = frame.Data();
    return Frame(frame.BitCount(),
                 std::vector<std::uint8_t>(
                     bytes, bytes + std::size_t(frame.Pitch()) * std::size_t(frame.Height())));
  };
  auto play = [&last](const Replay& run, std::array<int, 2> switchDepths) {
    HeadlessGame game(run.Seed, run.Depth, switchDepths);
    std::size_t next = 0;
    for (long long frame = 1; frame <= run.Frames; ++frame) {
      for (; next < run.Events.size() && run.Events[next].Frame <= frame; ++next)
        game.Press(run.Events[next].Key, run.Events[next].Shift);
      EXPECT_TRUE(game.Tick());
    }
    return last(game);
  };
  const std::array<int, 2> desktop16{16, 24};
  Recorder recorder(5, 24, desktop16);
  std::optional<Frame> recorded;
  std::vector<int> depths;
  {
    HeadlessGame game(5, 24, desktop16);
    for (long long frame = 1; frame <= 160; ++frame) {
      const bool switching = frame == 40 || frame == 80 || frame == 120;
      if (switching || frame == 60) {
        const std::uint16_t key = switching ? VK_RETURN : VK_SPACE;
        const TShiftState shift = switching ? ssAlt : TShiftState{0};
        game.Press(key, shift);
        recorder.Press(key, shift);
        if (switching) depths.push_back(game.Surface().BitCount());
      }
      ASSERT_TRUE(game.Tick());
      recorder.Frame();
    }
    recorded = last(game);
  }
  EXPECT_EQ(depths, (std::vector<int>{16, 24, 16}));
  const Replay read = ReadText(WriteReplay(*recorder.Snapshot()));
  EXPECT_EQ(read.SwitchDepths, desktop16);
  EXPECT_EQ(play(read, read.SwitchDepths), *recorded);
  // The control: every switch at 24 bits, as a version 1 replay has it, draws another frame.
  EXPECT_EQ(play(read, kVersion1SwitchDepths).first, 24);
}

}  // namespace
}  // namespace vx
