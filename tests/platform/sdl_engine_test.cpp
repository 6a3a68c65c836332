// The SDL_mixer engine under SDL's dummy and disk audio drivers: the shipped files play, bad
// files give an error text, and the engine's calls keep their promises around Init and Close.
#include "platform/sdl_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "game/sound_steps.h"
#include "game/state.h"
#include "sound/engine.h"
#include "sound/sound_file.h"
#include "tests/environment.h"
#include "tests/scratch_dir.h"
#include "tests/sound/scripted_engine.h"

namespace vx {
namespace {

class SdlEngine : public ::testing::Test {
 protected:
  SdlEngine() {
    ResetGameState();
    ResetSoundState();
    SetSoundEngine(&engine);
    SetSoundHost(&host);
  }
  ~SdlEngine() override {
    engine.Close();
    SetSoundEngine(nullptr);
    SetSoundHost(nullptr);
  }

  ScratchDir dir;
  SdlSoundEngine engine;
  CallLog log;
  RecordingHost host{log};
};

TEST_F(SdlEngine, StartsWithTheShippedFilesAndPlaysThem) {
  dir.CopyShipped("loopall.mp3");
  dir.CopyShipped("METSIT_1.WAV");
  StartSound(65535);  // no device of that number: the default device
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_TRUE(engine.DeviceName().empty());
  StartMusic();
  EXPECT_EQ(MusicChannel, 16);
  EXPECT_TRUE(Mix_PlayingMusic());
  PlayHitSound();
  PlayHitSound();
  EXPECT_EQ(Mix_Playing(-1), 2);  // the two plays overlap
  ShutDownSound();
  ShutDownSound();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(SoundFailed());
}

TEST_F(SdlEngine, ZeroOpensTheSystemsDefaultOutputAndOneTheFirstListed) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  const std::vector<std::string> listed = ListOutputDevices();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ASSERT_FALSE(listed.empty());  // the dummy driver lists its one output
  struct Case {
    std::int32_t driver;
    std::string opened;  // empty: opened with no name, the system's default
  } cases[] = {
      {0, ""},
      {1, listed[0]},
      {static_cast<std::int32_t>(listed.size()) + 1, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine.SetDriver(c.driver));
    ASSERT_TRUE(engine.Init(44100, 16, 0)) << c.driver;
    EXPECT_EQ(engine.DeviceName(), c.opened) << c.driver;
    engine.Close();
  }
}

const std::string kNotStartedBox =
    "box: zvukovy engine: This command failed because FSOUND_Init was not called";

// What a bad file is made of; each must give an error text, never a crash.
enum class Bad { kMissing, kRandomBytes, kEmpty, kDirectory, kHugeSparse, kPastItsLimit };

void Make(Bad bad, const char* name) {
  switch (bad) {
    case Bad::kMissing:
      break;
    case Bad::kRandomBytes: {
      std::mt19937 random(6);
      std::ofstream file(name, std::ios::binary);
      for (int i = 0; i < 4096; ++i) file.put(static_cast<char>(random()));
      break;
    }
    case Bad::kEmpty:
      std::ofstream(name, std::ios::binary).flush();
      break;
    case Bad::kDirectory:
      std::filesystem::create_directory(name);
      break;
    case Bad::kHugeSparse:  // 5 GB of zeros taking no disk: never read
      std::ofstream(name, std::ios::binary).flush();
      std::filesystem::resize_file(name, 5000000000ull);
      break;
    case Bad::kPastItsLimit: {  // the shipped file, then zeros to a byte past its limit
      const bool music = std::string(name) == "loopall.mp3";
      std::filesystem::copy_file(std::filesystem::path(VX_SOUNDS_DIR) / name, name);
      std::filesystem::resize_file(name, (music ? kMaxStreamFileBytes : kMaxSampleFileBytes) + 1);
      break;
    }
  }
}

TEST_F(SdlEngine, BadFileGivesOneBoxWithTheEngineErrorText) {
  struct Case {
    const char* name;
    Bad bad;
    const char* text;
  };
  const Case cases[] = {
      {"loopall.mp3", Bad::kMissing, "File not found"},
      {"loopall.mp3", Bad::kRandomBytes, "Unknown file format"},
      {"loopall.mp3", Bad::kEmpty, "Error loading file"},
      {"loopall.mp3", Bad::kDirectory, "Error loading file"},
      {"METSIT_1.WAV", Bad::kMissing, "File not found"},
      {"loopall.mp3", Bad::kHugeSparse, "Error loading file"},
      {"loopall.mp3", Bad::kPastItsLimit, "Error loading file"},
      {"METSIT_1.WAV", Bad::kRandomBytes, "Unknown file format"},
      {"METSIT_1.WAV", Bad::kHugeSparse, "Error loading file"},
      {"METSIT_1.WAV", Bad::kPastItsLimit, "Error loading file"},
      {"METSIT_1.WAV", Bad::kEmpty, "Error loading file"},
      {"METSIT_1.WAV", Bad::kDirectory, "Error loading file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(static_cast<int>(c.bad)));
    ScratchDir case_dir;
    for (const char* shipped : {"loopall.mp3", "METSIT_1.WAV"}) {
      if (std::string(shipped) != c.name) case_dir.CopyShipped(shipped);
    }
    Make(c.bad, c.name);
    log.clear();
    StartSound(0);
    CallLog expected = {std::string("box: zvukovy engine: ") + c.text, "close"};
    if (std::string(c.name) == "loopall.mp3") {
      // The hit sound is then loaded on the closed engine, which fails with a box of its own.
      expected.insert(expected.end(), {kNotStartedBox, "close"});
    }
    EXPECT_EQ(log, expected);
    ShutDownSound();
  }
}

TEST_F(SdlEngine, CallsOutsideInitFailOrDoNothing) {
  dir.CopyShipped("METSIT_1.WAV");
  engine.Close();  // before Init: harmless
  EXPECT_EQ(engine.SampleLoad(kSoundFreeSlot, "METSIT_1.WAV", 8192, 0), nullptr);
  EXPECT_EQ(engine.GetError(), kSoundErrUninitialized);

  ASSERT_TRUE(engine.Init(44100, 16, 0));
  EXPECT_FALSE(engine.SetDriver(1));
  EXPECT_EQ(engine.GetError(), kSoundErrBusy);
  SoundSample* hit = engine.SampleLoad(kSoundFreeSlot, "METSIT_1.WAV", 8192, 0);
  ASSERT_NE(hit, nullptr);
  for (int channel = 0; channel < 16; ++channel) {
    EXPECT_EQ(engine.PlaySound(kSoundFreeSlot, hit), channel);
  }
  EXPECT_EQ(engine.PlaySound(kSoundFreeSlot, hit), -1);  // all 16 busy: dropped
  EXPECT_EQ(engine.GetError(), kSoundErrChannelAlloc);

  engine.Close();
  EXPECT_EQ(engine.GetError(), kSoundErrChannelAlloc);  // kept across the close
  engine.Close();
  EXPECT_EQ(engine.PlaySound(kSoundFreeSlot, hit), -1);  // after the close: nothing
  ASSERT_TRUE(engine.Init(44100, 16, 0));
  EXPECT_EQ(engine.PlaySound(kSoundFreeSlot, hit), -1);  // a handle from before: not known
  EXPECT_EQ(engine.GetError(), kSoundErrInvalidParam);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// A file's name says nothing of its format: each plays through the decoder of what it holds.
TEST_F(SdlEngine, TheDecoderIsChosenFromWhatTheFileHoldsNotItsName) {
  const std::filesystem::path shipped = VX_SOUNDS_DIR;
  struct Case {
    const char* name;
    const char* holds;  // a shipped file
    Mix_MusicType type;
  };
  const Case cases[] = {
      {"loopall.mp3", "METSIT_1.WAV", MUS_WAV},
      {"tune.WAV", "loopall.mp3", MUS_MP3},
      {"tune.ogg", "METSIT_1.WAV", MUS_WAV},
      {"tune", "loopall.mp3", MUS_MP3},
  };
  ASSERT_TRUE(engine.Init(44100, 16, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::copy_file(shipped / c.holds, c.name);
    SoundStream* music = engine.StreamOpenFile(c.name, 43, 0);
    ASSERT_NE(music, nullptr) << engine.GetError();
    ASSERT_EQ(engine.StreamPlay(kSoundFreeSlot, music), 16);
    EXPECT_EQ(Mix_GetMusicType(nullptr), c.type);
  }

  // The music as the hit sound: decoded whole from its MP3, as it is under its own name.
  std::filesystem::copy_file(shipped / "loopall.mp3", "METSIT_1.WAV");
  SoundSample* hit = engine.SampleLoad(kSoundFreeSlot, "METSIT_1.WAV", 8192, 0);
  ASSERT_NE(hit, nullptr) << engine.GetError();
  const int channel = engine.PlaySound(kSoundFreeSlot, hit);
  ASSERT_GE(channel, 0);
  const std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> decoded(
      Mix_LoadWAV((shipped / "loopall.mp3").c_str()), Mix_FreeChunk);
  ASSERT_NE(decoded, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_GetChunk(channel)->alen, decoded->alen);
}

// The shipped tune is a whole number of beats and its end runs into its start, so the loop has
// no gap and no click.
TEST_F(SdlEngine, ShippedTuneLoopsWithoutASeam) {
  ASSERT_TRUE(engine.Init(44100, 16, 0));
  std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> tune(Mix_LoadWAV(VX_SOUNDS_DIR "/loopall.mp3"),
                                                        Mix_FreeChunk);
  ASSERT_NE(tune, nullptr) << Mix_GetError();
  const auto* samples = reinterpret_cast<const std::int16_t*>(tune->abuf);
  const std::size_t frames = tune->alen / 4;
  constexpr std::size_t kBeat = 22050;  // 120 beats a minute
  EXPECT_EQ(frames % kBeat, 0u) << frames;
  EXPECT_GE(frames, 16 * kBeat);
  for (int channel = 0; channel < 2; ++channel) {
    EXPECT_LT(std::abs(samples[channel] - samples[2 * frames - 2 + channel]), 1500);
  }
}

// Waits until the disk driver has written at least `bytes`; false if it never gets there.
bool WaitForOutput(const std::filesystem::path& file, std::uintmax_t bytes) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::error_code ec;
  while (std::filesystem::file_size(file, ec) < bytes || ec) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool AllSilent(const std::vector<char>& bytes, std::size_t from, std::size_t to) {
  return std::all_of(bytes.begin() + from, bytes.begin() + to, [](char b) { return b == 0; });
}

TEST_F(SdlEngine, DiskOutputTurnsFromSilenceToMusicWhenTheMusicStarts) {
  const auto output = dir.path() / "mixed.raw";
  ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  ScopedEnvironment file("SDL_DISKAUDIOFILE", output.c_str());
  dir.CopyShipped("loopall.mp3");
  dir.CopyShipped("METSIT_1.WAV");
  StartSound(0);
  ASSERT_TRUE(log.empty()) << log.front();

  constexpr std::uintmax_t kSecond = 44100 * 4;
  ASSERT_TRUE(WaitForOutput(output, kSecond / 4));
  const std::uintmax_t before_music = std::filesystem::file_size(output);
  StartMusic();
  ASSERT_TRUE(WaitForOutput(output, before_music + kSecond / 2));
  ShutDownSound();

  std::ifstream in(output, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  EXPECT_TRUE(AllSilent(bytes, 0, before_music));
  EXPECT_FALSE(AllSilent(bytes, before_music, bytes.size()));
}

}  // namespace
}  // namespace vx
