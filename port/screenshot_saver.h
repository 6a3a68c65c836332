// Screenshots saved off the game's thread: the press copies the picture and goes on, a worker
// encodes and writes it. Held-down or hammered screenshot keys cost the game a copy each at
// most: while the queue is full, presses are dropped.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/surface.h"
#include "port/png_file.h"

namespace vx {

struct ScreenshotResult {
  // The file written; empty when the screenshot could not be saved.
  std::filesystem::path Saved;
  std::filesystem::path Folder;
};

class ScreenshotSaver {
 public:
  // Writes one picture; returns the file written or empty. The real one is SaveScreenshotPicture;
  // tests hand in their own.
  using Writer = std::function<std::filesystem::path(
      const RgbPicture&, const std::filesystem::path&, const std::tm&, const std::string&)>;

  // At most queueLimit pictures at once, the one being written among them.
  explicit ScreenshotSaver(std::size_t queueLimit = 3, Writer writer = {});
  // Writes what is queued, then stops the worker.
  ~ScreenshotSaver();
  ScreenshotSaver(const ScreenshotSaver&) = delete;
  ScreenshotSaver& operator=(const ScreenshotSaver&) = delete;

  // Copies the frame's top-left 640 x 480 to be written into the folder, named by the time now,
  // with replayText in its text chunk. False (nothing copied, nothing to report) while the queue
  // is full. Where there are no threads (a browser) the picture is written before this returns.
  bool Save(const TSurface& frame, const std::filesystem::path& folder,
            const std::string& replayText = {});

  // The results since the last call, in the order of the presses, for the message layer:
  // "Screenshot saved: NAME" or "Screenshot not saved".
  std::vector<ScreenshotResult> TakeResults();

 private:
  struct Job {
    RgbPicture Picture;
    std::filesystem::path Folder;
    std::tm When{};
    std::string Text;
  };
  void Work();
  void Write(Job& job);

  const std::size_t limit_;
  Writer writer_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<ScreenshotResult> results_;
  bool stopping_ = false;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  std::thread worker_;
#endif
};

}  // namespace vx
