// The screenshot queue: the picture is the one of the press, presses past the queue's room are
// dropped, every saved file is a PNG of its own, and the results come back in order.
#include "port/screenshot_saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "port/png_file.h"
#include "port/screenshot.h"
#include "tests/scratch_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TSurface Frame(std::uint8_t shade) {
  TSurface frame;
  frame.Create(640, 480, 24);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      frame.SetPixel(
          x, y, frame.MapColor(shade, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)));
  return frame;
}

// Waits for n results in all; a guard against a hang, not a measure of speed.
std::vector<ScreenshotResult> AwaitResults(ScreenshotSaver& saver, std::size_t n) {
  std::vector<ScreenshotResult> all;
  for (int i = 0; i < 6000 && all.size() < n; ++i) {
    for (ScreenshotResult& r : saver.TakeResults()) all.push_back(std::move(r));
    if (all.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return all;
}

TEST(ScreenshotSaver, PressesPastTheQueuesRoomAreDroppedAndTheRestSaved) {
  std::mutex lock;
  std::condition_variable changed;
  bool release = false;
  std::vector<std::uint8_t> shades;
  // A writer held until released: the disk as slow as it gets.
  ScreenshotSaver saver(
      2, [&](const RgbPicture& picture, const fs::path&, const std::tm&, const std::string& text) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return release; });
        shades.push_back(picture.Rgb[0]);
        return fs::path("shot-" + text + ".png");
      });
  const TSurface first = Frame(10), second = Frame(20), third = Frame(30);
  EXPECT_TRUE(saver.Save(first, "folder", "1"));
  EXPECT_TRUE(saver.Save(second, "folder", "2"));
  // The one being written counts: two pictures at most.
  for (int press = 0; press < 50; ++press) EXPECT_FALSE(saver.Save(third, "folder", "x"));
  {
    const std::lock_guard<std::mutex> hold(lock);
    release = true;
  }
  changed.notify_all();
  const std::vector<ScreenshotResult> results = AwaitResults(saver, 2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].Saved, "shot-1.png");
  EXPECT_EQ(results[1].Saved, "shot-2.png");
  EXPECT_EQ(results[0].Folder, "folder");
  EXPECT_EQ(shades, (std::vector<std::uint8_t>{10, 20}));
  // Room again once written.
  EXPECT_TRUE(saver.Save(third, "folder", "3"));
  EXPECT_EQ(AwaitResults(saver, 1).at(0).Saved, "shot-3.png");
  EXPECT_TRUE(saver.TakeResults().empty());
}

TEST(ScreenshotSaver, SavesThePictureOfThePressWithItsReplayUnderNamesOfTheirOwn) {
  ScratchDir dir;
  const fs::path folder = dir.path() / "Pictures";
  std::set<fs::path> saved;
  std::vector<RgbPicture> expected;
  {
    ScreenshotSaver saver(8);
    TSurface frame = Frame(0);
    for (std::uint8_t shade : {1, 2, 3}) {
      frame = Frame(shade);
      ASSERT_TRUE(saver.Save(frame, folder, "replay " + std::to_string(shade)));
      expected.push_back(CopyRgb(frame, 640, 480));
      // The game draws the next frame over it at once: the copy was taken at the press.
      frame = Frame(99);
    }
    // Leaving writes what is queued.
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 3u);
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return ReadPngReplayText(a) < ReadPngReplayText(b);
  });
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(ReadPngReplayText(files[i]), "replay " + std::to_string(i + 1));
    const RgbPicture read = ReadPng(files[i]);
    EXPECT_EQ(read.Width, 640);
    EXPECT_EQ(read.Height, 480);
    EXPECT_TRUE(read.Rgb == expected[i].Rgb) << files[i];
  }
}

TEST(ScreenshotSaver, AFolderThatCannotBeMadeIsReportedAsNotSaved) {
  ScratchDir dir;
  std::ofstream(dir.path() / "file") << "in the way";
  ScreenshotSaver saver;
  ASSERT_TRUE(saver.Save(Frame(5), dir.path() / "file" / "Pictures"));
  ASSERT_TRUE(saver.Save(Frame(6), {}));
  const std::vector<ScreenshotResult> results = AwaitResults(saver, 2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].Saved.empty());
  EXPECT_EQ(results[0].Folder, dir.path() / "file" / "Pictures");
  EXPECT_TRUE(results[1].Saved.empty());
}

}  // namespace
}  // namespace vx
