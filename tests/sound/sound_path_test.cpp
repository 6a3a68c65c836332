// Sound files in folders whose names are not ASCII: SDL takes file names as UTF-8 on every
// system, so that is what the search hands on (on Windows a path's own string() is the local
// code page). Runs under Wine too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "sound/sound_files.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class NonAsciiFolder : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    SetSoundFolders({fs::path()});
  }
  // A folder named by the UTF-8 text, made under a fresh one in the temporary folder.
  fs::path Make(std::string_view utf8) {
    root_ = fs::temp_directory_path() / ("vx-path-" + std::to_string(std::random_device{}()));
    const fs::path folder = root_ / PathFromUtf8(utf8);
    fs::create_directories(folder);
    std::ofstream(folder / "loopall.mp3") << "x";
    return folder;
  }
  fs::path root_;
};

TEST_F(NonAsciiFolder, TheFoundFileIsNamedInUtf8) {
  for (const char* name : {"Vondřelix", "Grüße aus Köln", "ゲーム"}) {
    SCOPED_TRACE(name);
    const fs::path folder = Make(name);
    SetSoundFolders({PathFromUtf8(Utf8Path(folder))});
    const std::string found = FindSoundFile("loopall.mp3");
    EXPECT_EQ(found, Utf8Path(folder / "loopall.mp3"));
    EXPECT_NE(found.find(name), std::string::npos);
    EXPECT_TRUE(fs::exists(PathFromUtf8(found)));
    TearDown();
  }
}

}  // namespace
}  // namespace vx
