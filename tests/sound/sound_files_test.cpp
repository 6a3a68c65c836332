// Where the sound files are looked for: the folders in order, and the first one that has a file.
#include "sound/sound_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scratch_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The empty first entry stands for the current folder. The data folder is joined to the
// executable's folder and its ".." folded as text: "/usr/games/" with "../share/vondrelix" gives
// "/usr/share/vondrelix". At the root, ".." stays at the root.
TEST(SoundFolders, CurrentFolderThenDataFolderFromTheExecutableThenBesideIt) {
  struct Case {
    const char* exeFolder;
    const char* dataFromExe;
    std::vector<std::string> folders;
  } cases[] = {
      {"/usr/games/", "../share/vondrelix", {"", "/usr/share/vondrelix", "/usr/games"}},
      {"/usr/bin", "../share/vondrelix", {"", "/usr/share/vondrelix", "/usr/bin"}},
      {"/home/a b/.local/bin/",
       "../share/vondrelix",
       {"", "/home/a b/.local/share/vondrelix", "/home/a b/.local/bin"}},
      {"/opt/vx/", "data", {"", "/opt/vx/data", "/opt/vx"}},
      {"/", "../share/vondrelix", {"", "/share/vondrelix", "/"}},
      {"", "../share/vondrelix", {""}},  // the executable's folder unknown: as before
  };
  for (const Case& c : cases) {
    std::vector<std::string> folders;
    // Compared as strings, so a trailing slash left on "/usr/games/" would fail the case.
    for (const fs::path& folder : SoundFolders(c.exeFolder, c.dataFromExe))
      folders.push_back(folder.string());
    EXPECT_EQ(folders, c.folders) << c.exeFolder;
  }
}

// A folder named by the system is returned unchanged, slash included, and the started path is
// ignored. Otherwise the folder part of the started path is used, and it may be relative:
// "bin/vondrelix" gives "bin", from which the data folder becomes "share/vondrelix".
TEST(SoundFolders, TheStartedPathStandsInWhereTheSystemCannotNameTheExecutablesFolder) {
  struct Case {
    const char* systemFolder;  // empty: no /proc, or a path past PATH_MAX
    const char* startedAs;
    const char* folder;
    std::vector<std::string> folders;  // with "../share/vondrelix"
  } cases[] = {
      {"/usr/games/", "anything/else", "/usr/games/", {"", "/usr/share/vondrelix", "/usr/games"}},
      {"", "/usr/games/vondrelix", "/usr/games", {"", "/usr/share/vondrelix", "/usr/games"}},
      {"", "bin/vondrelix", "bin", {"", "share/vondrelix", "bin"}},
      {"", "./vondrelix", ".", {"", "../share/vondrelix", "."}},
      {"", "../x/bin/vondrelix", "../x/bin", {"", "../x/share/vondrelix", "../x/bin"}},
      {"", "/vondrelix", "/", {"", "/share/vondrelix", "/"}},
      {"", "vondrelix", "", {""}},  // found on PATH: the name tells no folder
      {"", "", "", {""}},
  };
  for (const Case& c : cases) {
    const fs::path folder = ExecutableFolder(c.systemFolder, c.startedAs);
    EXPECT_EQ(folder.string(), c.folder) << c.startedAs;
    std::vector<std::string> folders;
    for (const fs::path& f : SoundFolders(folder, "../share/vondrelix"))
      folders.push_back(f.string());
    EXPECT_EQ(folders, c.folders) << c.startedAs;
  }
}

// Which of the three folders hold "loopall.mp3", and which one it is opened from.
enum class From { kBareName, kData, kBeside };
struct FindCase {
  const char* name;
  bool inCurrent, inData, beside;
  From opened;
};

// The folder list set by SetSoundFolders outlives a test, so the destructor puts back a list
// holding just the current folder. Keep dir declared first: data and exe are built from its path.
class FindSoundFileTest : public ::testing::Test {
 protected:
  ~FindSoundFileTest() override { SetSoundFolders({fs::path()}); }
  ScratchDir dir;  // the current folder
  fs::path data = dir.path() / "install" / "share" / "vondrelix";
  fs::path exe = dir.path() / "install" / "games";
};

// Creates missing parent folders first, since opening a stream for writing does not. The temporary
// stream closes at the end of the statement, so the file is complete on return.
void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

TEST_F(FindSoundFileTest, TakesTheFirstFolderThatHasTheFileOrElseTheBareName) {
  const FindCase cases[] = {
      {"nowhere", false, false, false, From::kBareName},
      {"current folder only", true, false, false, From::kBareName},
      {"data folder only", false, true, false, From::kData},
      {"beside only", false, false, true, From::kBeside},
      {"data and beside", false, true, true, From::kData},
      {"all three", true, true, true, From::kBareName},
  };
  // Set once for all cases while the files change between them, so each lookup has to check the
  // disk anew.
  SetSoundFolders(SoundFolders(exe, "../share/vondrelix"));
  for (const FindCase& c : cases) {
    // Clears what the previous case left; removing a file that is not there is no error.
    for (const fs::path& folder : {dir.path(), data, exe}) fs::remove(folder / "loopall.mp3");
    if (c.inCurrent) Touch(dir.path() / "loopall.mp3");
    if (c.inData) Touch(data / "loopall.mp3");
    if (c.beside) Touch(exe / "loopall.mp3");
    // An empty folder joined with the name gives the bare name, so a file found in the current
    // folder and one found nowhere have the same expected result.
    const fs::path folder = c.opened == From::kData     ? data
                            : c.opened == From::kBeside ? exe
                                                        : fs::path();
    EXPECT_EQ(FindSoundFile("loopall.mp3"), (folder / "loopall.mp3").string()) << c.name;
  }
}

TEST_F(FindSoundFileTest, ABrokenEntryInTheCurrentFolderIsStillTheOneOpened) {
  // Reported as the engine always reported it, not passed over for the installed copy.
  SetSoundFolders(SoundFolders(exe, "../share/vondrelix"));
  Touch(data / "METSIT_1.WAV");
  // A folder under the sound's name: it exists but is no plain file, and it must still win over
  // the good copy in data.
  fs::create_directory(dir.path() / "METSIT_1.WAV");
  EXPECT_EQ(FindSoundFile("METSIT_1.WAV"), "METSIT_1.WAV");
}

// Relies on the list being at its default, which the fixture's destructor restores after other
// tests. The copy in exe must not be picked up.
TEST_F(FindSoundFileTest, WithoutFoldersSetOnlyTheCurrentFolderCounts) {
  Touch(exe / "loopall.mp3");
  EXPECT_EQ(FindSoundFile("loopall.mp3"), "loopall.mp3");
}

}  // namespace
}  // namespace vx
