// The exclusive create through the C library's open (the CRT's on Windows, for any letters in a
// path), so that the check and the claim are one step.
#include "port/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vx {
namespace {

#ifdef _WIN32
int OpenNew(const std::filesystem::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long long WriteSome(int fd, const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kChunk = 1u << 30;
  return _write(fd, data, static_cast<unsigned>(size < kChunk ? size : kChunk));
}
int CloseFile(int fd) {
  return _close(fd);
}
#else
int OpenNew(const std::filesystem::path& path) {
  // O_EXCL refuses any name that is there, a link to nothing too: nothing is written through one.
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long WriteSome(int fd, const std::uint8_t* data, std::size_t size) {
  return write(fd, data, size);
}
int CloseFile(int fd) {
  return close(fd);
}
#endif

// The whole of bytes, or false.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long long wrote = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

std::string TimeStamp(const std::tm& when) {
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "vondrelix-%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  return stamp;
}

bool LocalTimeNow(std::tm& when) {
  // localtime's result is shared: the saver's thread and the game's may both ask.
  static std::mutex lock;
  const std::lock_guard<std::mutex> hold(lock);
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return false;
  when = *local;
  return true;
}

std::filesystem::path WriteNewFile(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension,
                                   std::span<const std::uint8_t> bytes) {
  // Enough for every screenshot of a second; a folder that refuses them all ends it sooner.
  constexpr int kMostTries = 10000;
  for (int n = 1; n <= kMostTries; ++n) {
    // Built by appending: GCC 12 warns wrongly about "-" + a string.
    std::string name = stem;
    if (n > 1) name.append(1, '-').append(std::to_string(n));
    name += extension;
    const std::filesystem::path path = folder / name;
    const int fd = OpenNew(path);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    const bool written = WriteAll(fd, bytes);
    // A full disk may show only at the close.
    if (CloseFile(fd) == 0 && written) return path;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return {};
  }
  return {};
}

}  // namespace vx
