// The real program's options: --help and --version print to standard output and end at once
// with status 0, without a window or a sound; an unknown option ends it with one line on
// standard error and status 2. Each run has neither a display nor a sound device it could use
// unnoticed: its video driver is X11 with no display, its audio the disk driver writing a file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "process.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::ProcessOptions;
using test::ProcessResult;
using test::RunProcess;

const std::string kProgram = VX_GAME_PROGRAM;  // empty when the game is not built

struct OptionsCase {
  const char* Name;
  std::vector<std::string> Arguments;
  int ExitCode;
  std::vector<std::string> OutHas;  // lines or pieces standard output holds
  bool ErrOneLine;                  // one line on standard error, else nothing at all
};

class ProgramOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kProgram.empty() || !fs::exists(kProgram)) GTEST_SKIP() << "the game is not built";
    std::string pattern = (fs::temp_directory_path() / "vx-options-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  ProcessResult Run(const std::vector<std::string>& arguments,
                    const std::string& program = kProgram) {
    ProcessOptions options;
    options.Arguments = arguments;
    options.Environment = {"SDL_VIDEODRIVER=x11", "DISPLAY=", "SDL_AUDIODRIVER=disk",
                           "SDL_DISKAUDIOFILE=" + AudioFile().string()};
    options.WorkingDirectory = folder_.string();
    options.Timeout = std::chrono::milliseconds(20000);
    return RunProcess(program, options);
  }
  fs::path AudioFile() const { return folder_ / "audio.raw"; }

  fs::path folder_;
};

TEST_F(ProgramOptionsTest, HelpAndVersionPrintAndEndAtOnceUnknownOptionsEndWithStatusTwo) {
  const std::string installedData =
      (fs::path(kProgram).parent_path() / VX_DATA_FROM_EXE).lexically_normal().string();
  const std::string beside = fs::path(kProgram).parent_path().string();
  const OptionsCase cases[] = {
      {"--help",
       {"--help"},
       0,
       {"Usage: vondrelix [OPTION]... [OUTPUT]\n", "  --help ", "  --version ", "Escape", "back",
        "dpleft", "left stick", "  0  the system's default output",
        "  the current folder\n  " + installedData + "\n  " + beside + "\n"},
       false},
      {"--help beside a driver number", {"3", "--help"}, 0, {"Usage: vondrelix"}, false},
      {"-h, as people type it", {"-h"}, 0, {"Usage: vondrelix", "  --help "}, false},
      {"--version", {"--version"}, 0, {"vondrelix " VX_VERSION "\n"}, false},
      {"unknown option", {"--frobnicate"}, 2, {}, true},
      {"unknown option beside known ones", {"--help", "--nope", "1"}, 2, {}, true},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const ProcessResult r = Run(c.Arguments);
    ASSERT_TRUE(r.Exited) << r.Describe() << r.Err;
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
    for (const std::string& piece : c.OutHas)
      EXPECT_NE(r.Out.find(piece), std::string::npos) << piece << "\n" << r.Out;
    if (c.ErrOneLine) {
      EXPECT_TRUE(r.Out.empty()) << r.Out;
      EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
      EXPECT_NE(r.Err.find(c.Arguments.back() == "1" ? "--nope" : c.Arguments[0]),
                std::string::npos)
          << r.Err;
      EXPECT_NE(r.Err.find("vondrelix --help lists the options"), std::string::npos) << r.Err;
    } else {
      EXPECT_TRUE(r.Err.empty()) << r.Err;
    }
    EXPECT_FALSE(fs::exists(AudioFile())) << "a sound device was opened";
  }
}

TEST_F(ProgramOptionsTest, HelpShowsAFolderNameWithANewlineOrNonUtf8BytesOnOneLine) {
  // The game copied into ".../a<newline>b<0xff>/bin/": its own folder is listed escaped.
  const fs::path bin = folder_ / "a\nb\xff" / "bin";
  fs::create_directories(bin);
  const fs::path program = bin / "vondrelix";
  fs::copy_file(kProgram, program);
  const ProcessResult r = Run({"--help"}, program.string());
  ASSERT_TRUE(r.Exited) << r.Describe() << r.Err;
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  const std::string shown = folder_.string() + "/a\\nb\\xff/bin";
  EXPECT_NE(r.Out.find("\n  " + shown + "\n"), std::string::npos) << r.Out;
  EXPECT_EQ(r.Out.find("\nb\xff"), std::string::npos) << "a raw name: " << r.Out;
}

// The help lists the keys the player's settings file binds, not the defaults it replaced.
TEST_F(ProgramOptionsTest, HelpShowsTheKeysTheSettingsFileBinds) {
  fs::create_directories(folder_ / "config" / "vondrelix");
  std::ofstream(folder_ / "config" / "vondrelix" / "settings.ini") << "bomb = Z\npad_pause = x\n";
  ProcessOptions options;
  options.Arguments = {"--help"};
  options.Environment = {"SDL_VIDEODRIVER=x11",
                         "DISPLAY=", "XDG_CONFIG_HOME=" + (folder_ / "config").string()};
  options.WorkingDirectory = folder_.string();
  options.Timeout = std::chrono::milliseconds(20000);
  const ProcessResult r = RunProcess(kProgram, options);
  ASSERT_TRUE(r.Exited) << r.Describe() << r.Err;
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  // Each action's line, its columns' blanks made one.
  std::string lines = r.Out;
  lines.erase(
      std::unique(lines.begin(), lines.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
      lines.end());
  EXPECT_NE(lines.find("\n Z a, b drop a bomb"), std::string::npos) << r.Out;
  EXPECT_NE(lines.find("\n P, Pause x pause and open the menu"), std::string::npos) << r.Out;
  EXPECT_EQ(r.Out.find("\n  Space "), std::string::npos) << r.Out;
}

// A replay that cannot be played ends the program before any window or sound: one line naming
// the file, status 2. A good one goes on to need the display (the control).
TEST_F(ProgramOptionsTest, ABadReplayEndsWithOneLineAndStatusTwoBeforeAnyWindow) {
  std::ofstream(folder_ / "good.vxreplay")
      << "vondrelix-replay 1\ngame " VX_VERSION "\nseed 1\ndepth 16\nframes 3\n2 space\nend\n";
  std::ofstream(folder_ / "cut.vxreplay") << "vondrelix-replay 1\ngame 1\nseed 1\ndepth 16\n";
  std::ofstream(folder_ / "other.txt") << "hello\n";
  std::ofstream(folder_ / "late.vxreplay")
      << "vondrelix-replay 1\ngame 1\nseed 1\ndepth 16\nframes 3\n9 space\nend\n";
  std::ofstream(folder_ / "window.vxreplay")
      << "vondrelix-replay 2\ngame 1\nseed 1\ndepth 16\nswitch-depths 24 32\nframes 3\nend\n";
  // A PNG's signature with nothing of a PNG after it.
  std::ofstream(folder_ / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\nxxxx";
  fs::create_directory(folder_ / "folder.vxreplay");
  struct Case {
    const char* File;
    const char* ErrHas;
  };
  const Case cases[] = {
      {"missing.vxreplay", "missing.vxreplay"},
      {"cut.vxreplay", "ends before"},
      {"other.txt", "not a Vondrelix replay"},
      {"late.vxreplay", "line 6"},
      {"window.vxreplay", "line 5: switch depth \"32\" is not 16 or 24"},
      {"broken.png", "broken.png"},
      {"folder.vxreplay", "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const ProcessResult r = Run({"--replay", (folder_ / c.File).string()});
    ASSERT_TRUE(r.Exited) << r.Describe() << r.Err;
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_TRUE(r.Err.starts_with("vondrelix: ")) << r.Err;
    EXPECT_NE(r.Err.find(c.ErrHas), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(AudioFile())) << "a sound device was opened";
  }
  // --replay without its file is an option misused, as an unknown one is, and says so.
  for (const std::vector<std::string>& bare :
       {std::vector<std::string>{"--replay"}, {"--window", "--replay", ""}}) {
    const ProcessResult r = Run(bare);
    ASSERT_TRUE(r.Exited) << r.Describe();
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_TRUE(r.Out.empty()) << r.Out;
    EXPECT_EQ(r.Err, "vondrelix: --replay needs a file (vondrelix --help lists the options)\n");
    EXPECT_FALSE(fs::exists(AudioFile())) << "a sound device was opened";
  }
  const ProcessResult good = Run({"--replay", (folder_ / "good.vxreplay").string()});
  ASSERT_TRUE(good.Exited) << good.Describe();
  EXPECT_EQ(good.ExitCode, 1) << good.Err;
  EXPECT_EQ(good.Err.find("good.vxreplay"), std::string::npos) << good.Err;
}

TEST_F(ProgramOptionsTest, WithoutAnOptionTheSameSurroundingsStopTheGame) {
  // The control for the cases above: the game itself needs the display they lack.
  const ProcessResult r = Run({});
  ASSERT_TRUE(r.Exited) << r.Describe();
  EXPECT_NE(r.ExitCode, 0) << r.Err;
}

}  // namespace
}  // namespace vx
