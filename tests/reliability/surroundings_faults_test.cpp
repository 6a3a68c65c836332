// Faults in the real program's surroundings: no display to show it on, standard streams closed
// at start, standard error a pipe nobody reads, and sound files whose names lie about their
// format.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"

namespace vx {
namespace {

using namespace vx::test;
namespace fs = std::filesystem;

// An X display number nothing listens on.
std::string UnusedDisplay() {
  for (int n = 917;; ++n) {
    const std::string number = std::to_string(n);
    if (!fs::exists("/tmp/.X11-unix/X" + number)) return ":" + number;
  }
}

TEST_F(ProgramFaultTest, NoDisplayEndsAtOnceWithAMessageNamingIt) {
  // Where the kernel's display devices are open to us, SDL shows the game on the console.
  if (fs::exists("/dev/dri")) GTEST_SKIP() << "/dev/dri exists: SDL may use the console";
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    std::string message;
  };
  const std::string unused = UnusedDisplay();
  std::string unusedMessage = "no display to show the game on: the X display \"";
  unusedMessage.append(unused).append("\" (DISPLAY) could not be opened");
  const Case cases[] = {
      {"DISPLAY not set", {}, "no display to show the game on: DISPLAY is not set"},
      {"DISPLAY where nothing listens", {"DISPLAY=" + unused}, unusedMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder;
    ProcessOptions options = GameOptions(folder);
    options.Unset = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    options.Environment = c.environment;
    options.Environment.push_back("SDL_AUDIODRIVER=dummy");
    // SDL's X11 driver opens the session bus before it finds no display; libdbus keeps that
    // connection's data to the end, and LeakSanitizer would report it.
    options.Environment.push_back("LSAN_OPTIONS=suppressions=" VX_LSAN_SUPPRESSIONS);
    const ProcessResult r = RunProcess(kProgram, options);
    ASSERT_TRUE(r.Exited) << r.Describe();
    EXPECT_EQ(r.ExitCode, 1) << r.Describe();
    ExpectNoSanitizerReport(r);
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    // Ended before the sound started: no engine message, nothing played.
    EXPECT_EQ(r.Err.find("zvukovy engine"), std::string::npos) << r.Err;
  }
}

TEST_F(ProgramFaultTest, ADriverAskedForByNameRunsWithoutADisplay) {
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    RunFolder folder;
    ProcessOptions options = GameOptions(folder);
    options.Unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.Environment = {std::string("SDL_VIDEODRIVER=") + driver, "SDL_AUDIODRIVER=dummy"};
    options.Signal = SIGTERM;
    const ProcessResult r = RunProcess(kProgram, options);
    ASSERT_TRUE(r.Exited) << r.Describe();
    EXPECT_EQ(r.ExitCode, 0) << r.Describe();
    EXPECT_EQ(r.Err.find("no display"), std::string::npos) << r.Err;
  }
}

std::string LinkTarget(const std::string& path) {
  std::error_code ec;
  return fs::read_symlink(path, ec).string();
}

// Closed descriptors would be taken by the first files and connections the game opens, and what
// is written to standard error would go into them.
TEST_F(ProgramFaultTest, ClosedStandardStreamsAreOpenedOnDevNull) {
  RunFolder folder;
  ProcessOptions options = GameOptions(folder);
  options.StandardStreamsClosed = true;
  options.Signal = SIGTERM;
  std::vector<std::string> targets;
  options.BeforeSignal = [&targets](pid_t pid) {
    for (int fd = 0; fd <= 2; ++fd) {
      targets.push_back(LinkTarget("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd)));
    }
  };
  const ProcessResult r = RunProcess(kProgram, options);
  ASSERT_TRUE(r.Exited) << r.Describe();
  EXPECT_EQ(r.ExitCode, 0) << r.Describe();
  EXPECT_EQ(targets, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
}

// The warning's text goes to standard error, here a pipe whose reader is gone: the write fails,
// and the game ends as it would have, not by SIGPIPE.
TEST_F(ProgramFaultTest, AWarningIntoAClosedPipeEndsWithStatusOne) {
  RunFolder folder;
  fs::remove(folder.Path() / kMusic);
  ProcessOptions options = GameOptions(folder);
  options.StandardErrorReaderClosed = true;
  const ProcessResult r = RunProcess(kProgram, options);
  ASSERT_TRUE(r.Exited) << r.Describe();
  EXPECT_EQ(r.ExitCode, 1) << r.Describe();
}

// The format is read from the file, not from its name: the game starts and plays either way.
TEST_F(ProgramFaultTest, SoundFilesNamedForTheOtherFormatPlay) {
  RunFolder folder;
  fs::rename(folder.Path() / kMusic, folder.Path() / "music");
  fs::rename(folder.Path() / kHit, folder.Path() / kMusic);
  fs::rename(folder.Path() / "music", folder.Path() / kHit);
  const ProcessResult r = RunGame(folder, "dummy", SIGTERM);
  ASSERT_TRUE(r.Exited) << r.Describe();
  EXPECT_EQ(r.ExitCode, 0) << r.Describe();
  ExpectNoSanitizerReport(r);
  EXPECT_TRUE(EngineMessages(r.Err).empty()) << r.Err;
}

}  // namespace
}  // namespace vx
