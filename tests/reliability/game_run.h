// The real program run as its own process from a folder of its own holding copies of the shipped
// sounds, with SDL's dummy drivers, and what to look for in what it leaves.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "process.h"
#include "tests/scratch_dir.h"

namespace vx::test {

namespace fs = std::filesystem;

inline const std::string kProgram = VX_GAME_PROGRAM;  // empty when the game is not built
inline const fs::path kSounds = VX_SOUNDS_DIR;
inline const char* const kMusic = "loopall.mp3";
inline const char* const kHit = "METSIT_1.WAV";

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

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The engine messages on standard error, in order: the text after "zvukovy engine: " up to the
// end of its line.
inline std::vector<std::string> EngineMessages(const std::string& err) {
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
inline const char* const kClosedEngine = "This command failed because FSOUND_Init was not called";

// Neither sanitizer may have spoken: under ASan a crash also ends with status 1.
inline void ExpectNoSanitizerReport(const ProcessResult& r) {
  EXPECT_EQ(r.Err.find("AddressSanitizer"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find("LeakSanitizer"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find("runtime error:"), std::string::npos) << r.Err;
}

// A run from folder with SDL's dummy video driver and the given audio driver.
inline ProcessOptions GameOptions(const RunFolder& folder,
                                  const std::string& audioDriver = "dummy") {
  ProcessOptions options;
  options.Environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=" + audioDriver};
  options.WorkingDirectory = folder.Path().string();
  return options;
}

inline ProcessResult RunGame(const RunFolder& folder, const std::string& audioDriver = "dummy",
                             int signal = 0, std::vector<std::string> arguments = {},
                             bool asNobody = false) {
  ProcessOptions options = GameOptions(folder, audioDriver);
  if (asNobody) {
    options.User = 65534;
    options.Group = 65534;
  }
  options.Arguments = std::move(arguments);
  options.Signal = signal;
  return RunProcess(kProgram, options);
}

class ProgramFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kProgram.empty() || !fs::exists(kProgram)) GTEST_SKIP() << "the game is not built";
  }
};

}  // namespace vx::test
