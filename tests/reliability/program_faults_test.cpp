// Faults met by the real program, run as its own process with SDL's dummy video driver (so that
// no warning box can be shown and its text goes to standard error): the sound files broken in
// every way we could think of (huge ones too, under a memory limit), no audio device, the signals
// of a system close, and hostile arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game_run.h"

namespace vx {
namespace {

using namespace vx::test;
namespace fs = std::filesystem;

// One way of spoiling a sound file, and the engine error texts that describe it.
struct FileFault {
  const char* Name;
  std::function<void(const fs::path&)> Spoil;
  std::vector<std::string> Texts;
  bool NeedsNonRoot = false;  // root reads whatever the mode bits say: run as nobody then
};

const std::vector<FileFault>& FileFaults() {
  static const std::vector<FileFault> faults = {
      {"missing", [](const fs::path& p) { fs::remove(p); }, {"File not found"}},
      {"empty", [](const fs::path& p) { WriteAll(p, ""); }, {"Error loading file"}},
      {"truncated inside its header",
       [](const fs::path& p) { WriteAll(p, ReadAll(p).substr(0, 24)); },
       {"Error loading file", "Unknown file format"}},
      {"random bytes",
       [](const fs::path& p) {
         std::mt19937 random(20240601);
         std::string bytes(16384, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         WriteAll(p, bytes);
       },
       {"Error loading file", "Unknown file format"}},
      {"a directory",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       },
       {"Error loading file"}},
      {"unreadable",
       [](const fs::path& p) { fs::permissions(p, fs::perms::none); },
       {"Error loading file", "File not found"},
       /*NeedsNonRoot=*/true},
      // Sparse files: no disk is used, and a program that read them would take gigabytes.
      {"5 GB of zeros",
       [](const fs::path& p) { fs::resize_file(p, 5000000000ull); },
       {"Error loading file"}},
      {"its own header then zeros to 300 MiB",
       [](const fs::path& p) {
         WriteAll(p, ReadAll(p).substr(0, 4096));
         fs::resize_file(p, 300ull << 20);
       },
       {"Error loading file"}},
  };
  return faults;
}

class SoundFileFaultTest : public ProgramFaultTest,
                           public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(SoundFileFaultTest, EndsWithTheEngineMessageAndStatusOne) {
  const FileFault& fault = FileFaults()[std::get<0>(GetParam())];
  const char* file = std::get<1>(GetParam()) == 0 ? kMusic : kHit;
  const bool asNobody = fault.NeedsNonRoot && geteuid() == 0;
  RunFolder folder;
  fault.Spoil(folder.Path() / file);
  if (asNobody) folder.OpenToAll();
  ProcessOptions options = GameOptions(folder);
  if (asNobody) options.User = options.Group = 65534;
    // Under a memory limit, as a player's shell may set one (ulimit -v 3000000). The sanitizers
    // reserve far more address space than that for themselves, so their build runs without one.
#if !defined(__SANITIZE_ADDRESS__)
  options.AddressSpaceLimit = 3000000ull * 1024;
#endif
  const ProcessResult r = RunProcess(kProgram, options);
  if (asNobody && !r.Started) {
    GTEST_SKIP() << "running as root, and the game cannot be run as nobody here: " << r.Describe();
  }
  ASSERT_TRUE(r.Exited) << r.Describe();
  EXPECT_EQ(r.ExitCode, 1) << r.Describe();
  ExpectNoSanitizerReport(r);
  // The file's box first: "zvukovy engine: " and the text of a code that says what failed.
  const std::vector<std::string> messages = EngineMessages(r.Err);
  ASSERT_FALSE(messages.empty()) << r.Err;
  EXPECT_NE(std::find(fault.Texts.begin(), fault.Texts.end(), messages[0]), fault.Texts.end())
      << "stderr: " << r.Err;
  if (file == kMusic) {
    ASSERT_EQ(messages.size(), 2u) << r.Err;
    EXPECT_EQ(messages[1], kClosedEngine);
  } else {
    EXPECT_EQ(messages.size(), 1u) << r.Err;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFaultOfEitherFile, SoundFileFaultTest,
                         ::testing::Combine(::testing::Range(0,
                                                             static_cast<int>(FileFaults().size())),
                                            ::testing::Range(0, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                           std::string name =
                               std::string(std::get<1>(info.param) == 0 ? "music_" : "hit_") +
                               FileFaults()[std::get<0>(info.param)].Name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

TEST_F(ProgramFaultTest, BothSoundFilesMissing) {
  RunFolder folder;
  fs::remove(folder.Path() / kMusic);
  fs::remove(folder.Path() / kHit);
  const ProcessResult r = RunGame(folder);
  ASSERT_TRUE(r.Exited) << r.Describe();
  EXPECT_EQ(r.ExitCode, 1);
  ExpectNoSanitizerReport(r);
  EXPECT_EQ(EngineMessages(r.Err), (std::vector<std::string>{"File not found", kClosedEngine}))
      << r.Err;
}

TEST_F(ProgramFaultTest, NoAudioDeviceGivesTheInitFailureAndStatusOne) {
  RunFolder folder;
  const ProcessResult r = RunGame(folder, "nonexistent-driver");
  ASSERT_TRUE(r.Exited) << r.Describe();
  EXPECT_EQ(r.ExitCode, 1);
  ExpectNoSanitizerReport(r);
  EXPECT_NE(r.Err.find("Nepodarilo se zinicializovat zvukovy engine!"), std::string::npos) << r.Err;
}

// No sound device, through SDL's drivers and through ALSA's own (with no configuration ALSA has
// no default device, on any machine): the game's boxes as they always were, no line of ALSA's,
// then one line of ours saying how to play without sound. VONDRELIX_DEBUG keeps ALSA's lines,
// which shows that the run meets them.
TEST_F(ProgramFaultTest, NoSoundDeviceSaysHowToPlayInSilence) {
  const std::string hint = "no sound device? `vondrelix --no-sound` plays in silence\n";
  struct Case {
    const char* Driver;
    std::vector<std::string> Environment;
    bool Debug;
  };
  const Case cases[] = {
      {"nonexistent-driver", {}, false},
      {"alsa", {"ALSA_CONFIG_PATH=/nonexistent/alsa.conf"}, false},
      {"alsa", {"ALSA_CONFIG_PATH=/nonexistent/alsa.conf"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Driver) + (c.Debug ? ", VONDRELIX_DEBUG=1" : ""));
    RunFolder folder;
    ProcessOptions options = GameOptions(folder, c.Driver);
    for (const std::string& variable : c.Environment) options.Environment.push_back(variable);
    if (c.Debug) options.Environment.push_back("VONDRELIX_DEBUG=1");
    const ProcessResult r = RunProcess(kProgram, options);
    ASSERT_TRUE(r.Exited) << r.Describe();
    EXPECT_EQ(r.ExitCode, 1);
    ExpectNoSanitizerReport(r);
    const std::size_t box = r.Err.find("Warning: Nepodarilo se zinicializovat zvukovy engine!\n");
    EXPECT_NE(box, std::string::npos) << r.Err;
    EXPECT_EQ(EngineMessages(r.Err), (std::vector<std::string>{kClosedEngine, kClosedEngine}))
        << r.Err;
    ASSERT_GE(r.Err.size(), hint.size()) << r.Err;
    EXPECT_EQ(r.Err.substr(r.Err.size() - hint.size()), hint) << r.Err;
    EXPECT_EQ(r.Err.find(hint), r.Err.size() - hint.size()) << "said twice: " << r.Err;
    if (std::string(c.Driver) == "alsa") {
      EXPECT_EQ(r.Err.find("ALSA lib") != std::string::npos, c.Debug) << r.Err;
    }
  }
}

// The sound switched off: no device asked for, so nothing to say about one.
TEST_F(ProgramFaultTest, NoSoundNeedsNoDevice) {
  RunFolder folder;
  ProcessOptions options = GameOptions(folder, "nonexistent-driver");
  options.Arguments = {"--no-sound"};
  options.Signal = SIGTERM;
  const ProcessResult r = RunProcess(kProgram, options);
  ASSERT_TRUE(r.Exited) << r.Describe();
  EXPECT_EQ(r.ExitCode, 0) << r.Describe();
  EXPECT_EQ(r.Err.find("no sound device"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find("zvukovy engine"), std::string::npos) << r.Err;
}

// A file cut in the middle of its data is still a file of its format: the game plays what
// there is and runs until closed.
TEST_F(ProgramFaultTest, SoundFilesCutInTheMiddlePlayWhatTheyHave) {
  for (const char* file : {kMusic, kHit}) {
    SCOPED_TRACE(file);
    RunFolder folder;
    const std::string bytes = ReadAll(folder.Path() / file);
    WriteAll(folder.Path() / file, bytes.substr(0, bytes.size() / 2));
    const ProcessResult r = RunGame(folder, "dummy", SIGTERM);
    ASSERT_TRUE(r.Exited) << r.Describe();
    EXPECT_EQ(r.ExitCode, 0) << r.Describe();
    ExpectNoSanitizerReport(r);
    EXPECT_TRUE(EngineMessages(r.Err).empty()) << r.Err;
  }
}

// A system close while the game runs: the same as closing the window, status 0.
struct SignalCase {
  const char* Name;
  int Signal;
  std::vector<std::string> Arguments;
};

TEST_F(ProgramFaultTest, SignalsOfASystemCloseEndTheRunningGameWithStatusZero) {
  const SignalCase cases[] = {
      {"SIGTERM", SIGTERM, {}},
      {"SIGINT", SIGINT, {}},
      {"SIGHUP, the terminal closed", SIGHUP, {}},
      {"SIGTERM, argument of 10000 characters", SIGTERM, {std::string(10000, '7')}},
      {"SIGTERM, argument past 32 bits in invalid UTF-8", SIGTERM, {"99999999999\xff\xfe"}},
      {"SIGINT, three arguments", SIGINT, {"1", "", "\xc3\x28"}},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RunFolder folder;
    const ProcessResult r = RunGame(folder, "dummy", c.Signal, c.Arguments);
    ASSERT_TRUE(r.Exited) << r.Describe();
    EXPECT_EQ(r.ExitCode, 0) << r.Describe();
    ExpectNoSanitizerReport(r);
    EXPECT_EQ(r.Err.find("zvukovy engine"), std::string::npos) << r.Err;
  }
}

}  // namespace
}  // namespace vx
