// Faults met by the real program, run as its own process with SDL's dummy video driver (so that
// no warning box can be shown and its text goes to standard error): the sound files broken in
// every way we could think of, no audio device, the signals of a system close, and hostile
// arguments.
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

#include "process.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::ProcessOptions;
using test::ProcessResult;
using test::RunProcess;

const std::string kProgram = VX_GAME_PROGRAM;  // empty when the game is not built
const fs::path kSounds = VX_SOUNDS_DIR;
const char* const kMusic = "loopall.mp3";
const char* const kHit = "METSIT_1.WAV";

// A folder of its own for one run, holding copies of the shipped sounds; removed afterwards.
class RunFolder : public ScratchDir {
 public:
  RunFolder() : ScratchDir(kStayOutside), path_(path()) {
    for (const char* name : {kMusic, kHit}) CopyShipped(name);
  }
  const fs::path& Path() const { return path_; }
  // Lets another user into the folder and read the files it can (for a run as nobody).
  void OpenToAll() {
    using fs::perms;
    fs::permissions(path_,
                    perms::group_read | perms::group_exec | perms::others_read | perms::others_exec,
                    fs::perm_options::add);
    for (const auto& entry : fs::directory_iterator(path_)) {
      if (fs::status(entry).permissions() == perms::none) continue;
      fs::permissions(entry.path(),
                      perms::group_read | perms::others_read |
                          (entry.is_directory() ? perms::others_exec : perms::none),
                      fs::perm_options::add);
    }
  }

 private:
  fs::path path_;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The engine messages on standard error, in order: the text after "zvukovy engine: " up to the
// end of its line.
std::vector<std::string> EngineMessages(const std::string& err) {
  const std::string prefix = "zvukovy engine: ";
  std::vector<std::string> messages;
  for (std::size_t at = err.find(prefix); at != std::string::npos; at = err.find(prefix, at)) {
    at += prefix.size();
    messages.push_back(err.substr(at, err.find('\n', at) - at));
  }
  return messages;
}

// After a failed music file the engine is shut down, so the hit sound's step that follows meets
// a closed engine and adds its own box, as every later failing step does.
const char* const kClosedEngine = "This command failed because FSOUND_Init was not called";

// Neither sanitizer may have spoken: under ASan a crash also ends with status 1.
void ExpectNoSanitizerReport(const ProcessResult& r) {
  EXPECT_EQ(r.Err.find("AddressSanitizer"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find("LeakSanitizer"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find("runtime error:"), std::string::npos) << r.Err;
}

ProcessResult RunGame(const RunFolder& folder, const std::string& audioDriver = "dummy",
                      int signal = 0, std::vector<std::string> arguments = {},
                      bool asNobody = false) {
  ProcessOptions options;
  if (asNobody) {
    options.User = 65534;
    options.Group = 65534;
  }
  options.Arguments = std::move(arguments);
  options.Environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=" + audioDriver};
  options.WorkingDirectory = folder.Path().string();
  options.Signal = signal;
  return RunProcess(kProgram, options);
}

class ProgramFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kProgram.empty() || !fs::exists(kProgram)) GTEST_SKIP() << "the game is not built";
  }
};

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
  const ProcessResult r = RunGame(folder, "dummy", 0, {}, asNobody);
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
