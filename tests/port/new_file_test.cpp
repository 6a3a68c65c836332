// Files made new against real files: names taken in any form are passed over, two processes
// saving at the same second keep every file, and a file that could not be written whole is gone.
#include "port/new_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "port/replay_file.h"
#include "port/screenshot.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(NewFile, ANameTakenInAnyFormIsPassedOverAndNothingIsWrittenThroughALink) {
  ScratchDir dir;
  const fs::path target = dir.path() / "elsewhere" / "target.png";
  fs::create_directories(target.parent_path());
  // A link to nothing, a folder, a link to a file, a file: each name is left as it was.
  fs::create_symlink(target, dir.path() / "shot.png");
  fs::create_directory(dir.path() / "shot-2.png");
  std::ofstream(dir.path() / "kept") << "kept";
  fs::create_symlink(dir.path() / "kept", dir.path() / "shot-3.png");
  std::ofstream(dir.path() / "shot-4.png") << "older";

  const fs::path written = WriteNewFile(dir.path(), "shot", ".png", Bytes("new"));
  EXPECT_EQ(written, dir.path() / "shot-5.png");
  EXPECT_EQ(Contents(written), "new");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "shot.png"));
  EXPECT_EQ(Contents(dir.path() / "kept"), "kept");
  EXPECT_EQ(Contents(dir.path() / "shot-4.png"), "older");
  // And the look at the next name sees a link to nothing as taken too.
  std::tm when{};
  when.tm_year = 2027 - 1900;
  fs::create_symlink(target, dir.path() / "vondrelix-20270100-000000.png");
  EXPECT_EQ(ScreenshotPath(dir.path(), when).filename(), "vondrelix-20270100-000000-2.png");
}

TEST(NewFile, TwoProcessesSavingAtOnceKeepEveryFile) {
  ScratchDir dir;
  constexpr int kProcesses = 4, kFiles = 50;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(go[1]);
      char start = 0;
      // All start together, at the first byte (or the pipe's end).
      if (read(go[0], &start, 1) < 0) _exit(3);
      for (int i = 0; i < kFiles; ++i) {
        const std::string text = "process " + std::to_string(p) + " file " + std::to_string(i);
        if (WriteNewFile(dir.path(), "vondrelix-20270102-030405", ".png", Bytes(text)).empty())
          _exit(1);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  close(go[0]);
  close(go[1]);  // the end of the pipe lets them all go
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Every file is there once, whole, under a name of its own.
  std::set<std::string> texts;
  for (const std::string& name : Names(dir.path())) texts.insert(Contents(dir.path() / name));
  EXPECT_EQ(Names(dir.path()).size(), std::size_t{kProcesses * kFiles});
  EXPECT_EQ(texts.size(), std::size_t{kProcesses * kFiles});
  EXPECT_TRUE(Names(dir.path()).count("vondrelix-20270102-030405.png"));
  EXPECT_TRUE(Names(dir.path()).count("vondrelix-20270102-030405-200.png"));
}

// In a child process whose files may not grow past 8 KiB, as a full disk stops them: the write
// fails, and what it got down is removed. The child's exit status: 0 when all held.
template <typename Save>
int WithFullDisk(Save save) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
    const rlimit limit{8192, 8192};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
    _exit(save());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(NewFile, AFileThatCouldNotBeWrittenWholeIsRemoved) {
  ScratchDir dir;
  const fs::path folder = dir.path() / "shots";
  EXPECT_EQ(WithFullDisk([&] {
              const std::vector<std::uint8_t> big(64 * 1024, 'x');
              if (!WriteNewFile(dir.path(), "big", ".bin", big).empty()) return 1;
              // A frame of noise does not compress to 8 KiB.
              TSurface frame;
              frame.Create(640, 480, 24);
              std::uint32_t noise = 1;
              for (int y = 0; y < 480; ++y) {
                for (int x = 0; x < 640; ++x) {
                  noise = noise * 1664525u + 1013904223u;
                  frame.SetPixel(x, y,
                                 frame.MapColor(static_cast<std::uint8_t>(noise >> 24),
                                                static_cast<std::uint8_t>(noise >> 16),
                                                static_cast<std::uint8_t>(noise >> 8)));
                }
              }
              if (!SaveScreenshot(frame, folder, "replay text").empty()) return 2;
              if (!SaveScreenshot(frame, folder).empty()) return 3;
              if (WritePng(frame, dir.path() / "runner.png")) return 5;
              // A small file still goes in whole.
              return WriteNewFile(dir.path(), "small", ".bin", Bytes("fits")).empty() ? 6 : 0;
            }),
            0);
  // No 8 KiB piece of a PNG, no empty -2.png: only the small file.
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"shots", "small.bin"}));
  EXPECT_TRUE(Names(folder).empty());
}

TEST(ReplayFile, SavedUnderTheXdgDataFolderNeverOverAnother) {
  ScratchDir dir;
  const std::string data = (dir.path() / "data").string();
  const std::string home = (dir.path() / "home").string();
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string keepData = oldData ? oldData : "", keepHome = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  EXPECT_EQ(ReplaysFolder(), fs::path(data) / "vondrelix" / "replays");
  // The run so far, saved twice in the same second: two files, the folder made on the way.
  Recorder recorder(9, 24, {24, 24});
  recorder.Press(VK_RIGHT, 0);
  recorder.Frame();
  const fs::path run = SaveRunSoFar(recorder), again = SaveRunSoFar(recorder);
  ASSERT_FALSE(run.empty());
  EXPECT_EQ(run.parent_path(), fs::path(data) / "vondrelix" / "replays");
  EXPECT_TRUE(run.filename().string().starts_with("vondrelix-")) << run;
  EXPECT_EQ(run.extension(), ".vxreplay");
  EXPECT_NE(again, run);
  EXPECT_EQ(Contents(run), WriteReplay(*recorder.Snapshot()));
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not an absolute path: ignored
  EXPECT_EQ(ReplaysFolder(), fs::path(home) / ".local" / "share" / "vondrelix" / "replays");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ReplaysFolder(), fs::path(home) / ".local" / "share" / "vondrelix" / "replays");
  unsetenv("HOME");
  EXPECT_EQ(ReplaysFolder(), fs::path());
  setenv("HOME", keepHome.c_str(), 1);
  if (oldData) setenv("XDG_DATA_HOME", keepData.c_str(), 1);

  Replay replay;
  replay.Seed = 5;
  replay.Frames = 3;
  replay.Events = {{2, VK_SPACE, 0}};
  std::tm when{};
  when.tm_year = 2027 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 17;
  when.tm_min = 5;
  when.tm_sec = 9;
  const fs::path folder = dir.path() / "made" / "replays";
  const fs::path first = SaveReplayFile(replay, folder, when);
  const fs::path second = SaveReplayFile(replay, folder, when);
  EXPECT_EQ(first, folder / "vondrelix-20270102-170509.vxreplay");
  EXPECT_EQ(second, folder / "vondrelix-20270102-170509-2.vxreplay");
  EXPECT_EQ(Contents(first), WriteReplay(replay));
  EXPECT_EQ(Contents(second), WriteReplay(replay));
  EXPECT_TRUE(SaveReplayFile(replay, {}, when).empty());
}

}  // namespace
}  // namespace vx
