// The screenshot queue and its worker.
#include "port/screenshot_saver.h"

#include <utility>

#include "port/screenshot.h"

namespace vx {

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define VX_SAVER_THREAD 1
#endif

ScreenshotSaver::ScreenshotSaver(std::size_t queueLimit, Writer writer)
    : limit_(queueLimit), writer_(writer ? std::move(writer) : Writer(&SaveScreenshotPicture)) {
#ifdef VX_SAVER_THREAD
  worker_ = std::thread([this] { Work(); });
#endif
}

ScreenshotSaver::~ScreenshotSaver() {
#ifdef VX_SAVER_THREAD
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
#endif
}

bool ScreenshotSaver::Save(const TSurface& frame, const std::filesystem::path& folder,
                           const std::string& replayText) {
  Job job;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    if (queue_.size() >= limit_) return false;
  }
  // The copy is the only work on the game's thread; the queue can only have shrunk meanwhile.
  job.Picture = CopyRgb(frame, kScreenshotWidth, kScreenshotHeight);
  job.Folder = folder;
  job.Text = replayText;
  if (!LocalTimeNow(job.When)) job.When = std::tm{};
#ifdef VX_SAVER_THREAD
  {
    const std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
#else
  Write(job);
#endif
  return true;
}

std::vector<ScreenshotResult> ScreenshotSaver::TakeResults() {
  const std::lock_guard<std::mutex> hold(lock_);
  return std::exchange(results_, {});
}

void ScreenshotSaver::Write(Job& job) {
  std::filesystem::path saved;
  try {
    saved = writer_(job.Picture, job.Folder, job.When, job.Text);
  } catch (const std::exception&) {
    // Out of memory, or a path that cannot be made: not saved, and the worker goes on.
    saved.clear();
  }
  const std::lock_guard<std::mutex> hold(lock_);
  results_.push_back({saved, job.Folder});
}

void ScreenshotSaver::Work() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to write
    // Stays in the queue while written, so that it counts against the limit.
    Job& job = queue_.front();
    hold.unlock();
    Write(job);
    hold.lock();
    queue_.pop_front();
  }
}

}  // namespace vx
