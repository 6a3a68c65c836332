// The game's sound steps against a scripted engine: the order of the engine calls, the boxes
// and the close requests, and the error texts.
#include "game/sound_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/state.h"
#include "sound/engine.h"
#include "sound/error_text.h"
#include "tests/sound/scripted_engine.h"

namespace vx {
namespace {

// Runs the start, music, hit and shutdown steps against a fake engine and host that write into one
// shared log, so a single comparison checks the order of engine calls, boxes and close requests
// together. "Close" in capitals is the engine being closed, and "close" is the request to the host
// to end the program. This list is the start-up without a failure, on which other tests build. A
// step that fails closes the engine, shows a box and requests the close, yet the steps after it
// still run.
const CallLog kStartCalls = {
    "GetVersion",
    "SetOutput 2",
    "SetDriver 0",
    "SetMixer 4",
    "Init 44100 16 0",
    "StreamOpenFile loopall.mp3 43 0",
    "SampleLoad -1 METSIT_1.WAV 8192 0",
};

// The text of error code 2. It turns up whenever a step runs after an earlier failure has closed
// the engine.
const std::string kNotStartedBox =
    "box: zvukovy engine: This command failed because FSOUND_Init was not called";

class SoundSteps : public ::testing::Test {
 protected:
  SoundSteps() {
    ResetGameState();
    ResetSoundState();
    SetSoundEngine(&engine);
    SetSoundHost(&host);
  }
  // Runs before the members are destroyed, so the global engine and host pointers are cleared
  // while both objects still exist.
  ~SoundSteps() override {
    SetSoundEngine(nullptr);
    SetSoundHost(nullptr);
  }

  // Matches whole entries and their case, so counting "Close" leaves out the host's "close".
  long Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
  CallLog Boxes() const {
    CallLog boxes;
    std::copy_if(log.begin(), log.end(), std::back_inserter(boxes),
                 [](const std::string& e) { return e.starts_with("box: "); });
    return boxes;
  }

  // Must stay above the engine and the host: both keep writing to it, and members are built in
  // this order and destroyed in reverse.
  CallLog log;
  ScriptedEngine engine{log};
  RecordingHost host{log};
};

TEST_F(SoundSteps, StartSoundMakesEveryCallInOrderAndWidensTheDriverIndex) {
  StartSound(0);
  EXPECT_EQ(log, kStartCalls);
  EXPECT_NE(MusicStream, nullptr);
  EXPECT_NE(HitSample, nullptr);
  EXPECT_FALSE(SoundFailed());

  // 65535 is the largest 16-bit index; it must reach the engine as 65535 and not as -1, which a
  // signed widening would give.
  for (std::uint16_t driver : {std::uint16_t{3}, std::uint16_t{65535}}) {
    log.clear();
    StartSound(driver);
    EXPECT_EQ(log.at(2), "SetDriver " + std::to_string(driver));
  }
}

TEST_F(SoundSteps, TooOldEngineRequestsTheCloseWithNoBoxAndStartUpGoesOn) {
  struct Case {
    float version;
    bool ends;
  };
  // 3.4 is the lowest version accepted. NaN fails every ordered comparison, so a check written as
  // "version < 3.4" would let it through; it has to count as too old.
  const Case cases[] = {
      {3.4f, false}, {3.39f, true}, {std::numeric_limits<float>::quiet_NaN(), true}, {5.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    log.clear();
    // Drops the failure left by the case before; 5.0 follows NaN and must start unfailed.
    ResetSoundState();
    engine.version = c.version;
    StartSound(0);
    CallLog expected = kStartCalls;
    // The request comes straight after GetVersion, and the remaining start calls follow unchanged.
    if (c.ends) expected.insert(expected.begin() + 1, "close");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(SoundFailed(), c.ends);
  }
}

TEST_F(SoundSteps, InitFailureThenEachLaterFailingStepHasItsOwnBox) {
  engine.init_ok = false;
  StartSound(0);
  // The Init box has a fixed text, so no GetError precedes it. The two later steps ask for the
  // code, and each of the three failures makes its own close request.
  const CallLog expected = {
      "GetVersion",
      "SetOutput 2",
      "SetDriver 0",
      "SetMixer 4",
      "Init 44100 16 0",
      "Close",
      "box: Nepodarilo se zinicializovat zvukovy engine!",
      "close",
      "StreamOpenFile loopall.mp3 43 0",
      "Close",
      "GetError",
      kNotStartedBox,
      "close",
      "SampleLoad -1 METSIT_1.WAV 8192 0",
      "Close",
      "GetError",
      kNotStartedBox,
      "close",
  };
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(SoundFailed());
}

TEST_F(SoundSteps, BoxShowsTheTextOfTheCodeAskedForAfterTheClose) {
  struct Case {
    std::int32_t code;
    const char* box;
  };
  const Case cases[] = {
      {9, "box: zvukovy engine: File not found"},
      {12, "box: zvukovy engine: Not enough memory "},
      {20, "box: zvukovy engine: Unknown error"},
      {-1, "box: zvukovy engine: Unknown error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    log.clear();
    engine.stream_error = c.code;
    StartSound(0);
    // GetError comes after Close, so the code has to outlive the closing. The SampleLoad at the
    // end shows that the start carries on after the box.
    const CallLog failure = {
        "StreamOpenFile loopall.mp3 43 0",  "Close", "GetError", c.box, "close",
        "SampleLoad -1 METSIT_1.WAV 8192 0"};
    EXPECT_TRUE(std::search(log.begin(), log.end(), failure.begin(), failure.end()) != log.end());
    // The sample step then meets the closed engine and shows its own box.
    EXPECT_EQ(Boxes(), (CallLog{c.box, kNotStartedBox}));
  }
}

TEST(SoundErrorText, TableAndEverythingOutsideIt) {
  struct Case {
    std::int32_t code;
    const char* text;
  };
  // Codes 0 and 19 are the ends of the known range; 20 and -1 lie just outside it. The trailing
  // space after "Not enough memory" is part of the text.
  const Case cases[] = {
      {0, "No errors"},
      {1, "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first."},
      {2, "This command failed because FSOUND_Init was not called"},
      {9, "File not found"},
      {10, "Unknown file format"},
      {11, "Error loading file"},
      {12, "Not enough memory "},
      {17, "Failed to allocate a new channel"},
      {19, "Required Mediaplayer codec is not installed"},
      {20, "Unknown error"},
      {-1, "Unknown error"},
      {std::numeric_limits<std::int32_t>::min(), "Unknown error"},
  };
  for (const Case& c : cases) EXPECT_EQ(SoundErrorText(c.code), c.text) << c.code;
}

TEST_F(SoundSteps, MusicStartStoresTheChannelOrFailsWithBoxThenClose) {
  StartSound(0);
  log.clear();
  StartMusic();
  EXPECT_EQ(log, CallLog{"StreamPlay -1 music"});
  EXPECT_EQ(MusicChannel, 16);

  engine.music_error = 5;
  log.clear();
  StartMusic();
  const CallLog expected = {"StreamPlay -1 music", "Close", "GetError",
                            "box: zvukovy engine: Playing the sound failed.", "close"};
  EXPECT_EQ(log, expected);
  // The failed play replaces the 16 stored by the first one with a negative value.
  EXPECT_LT(MusicChannel, 0);
  EXPECT_TRUE(SoundFailed());
}

TEST_F(SoundSteps, EveryHitPlaysAndAHitWithNoChannelIsPassedOver) {
  // The first hit takes the only channel. The second is still sent to the engine, but unlike a
  // music failure it brings no box and no close.
  engine.free_channels = 1;
  StartSound(0);
  log.clear();
  PlayHitSound();
  PlayHitSound();  // two kills in one frame; the second finds no channel
  EXPECT_EQ(log, (CallLog{"PlaySound -1 hit", "PlaySound -1 hit"}));
  EXPECT_FALSE(SoundFailed());
}

TEST_F(SoundSteps, ShutdownClosesOnceOnANormalCloseAndTwiceAfterAFailure) {
  struct Case {
    std::int32_t sample_error;
    long closes;
  };
  // With sample error 11 the start closes the engine once itself and the close handler closes it
  // again, making 2; without an error only the handler does.
  for (const Case c : {Case{0, 1}, Case{11, 2}}) {
    log.clear();
    engine.sample_error = c.sample_error;
    StartSound(0);
    ShutDownSound();  // the close handler
    EXPECT_EQ(Count("Close"), c.closes) << c.sample_error;
  }
}

TEST_F(SoundSteps, WithoutAHostTheBoxGoesToStandardErrorAndTheCloseIsRemembered) {
  SetSoundHost(nullptr);
  engine.init_ok = false;
  ::testing::internal::CaptureStderr();
  StartSound(0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Nepodarilo se zinicializovat zvukovy engine!"), std::string::npos) << err;
  EXPECT_NE(err.find("This command failed because FSOUND_Init was not called"), std::string::npos);
  EXPECT_TRUE(SoundCloseRequested());
}

}  // namespace
}  // namespace vx
