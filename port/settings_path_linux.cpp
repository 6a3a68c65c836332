// Linux: the settings under the XDG config folder, replaced by rename(2).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "port/settings_file.h"

namespace vx {

std::filesystem::path SettingsFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
    return std::filesystem::path(config) / "vondrelix";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".config" / "vondrelix";
  return {};
}

std::string NoSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config != '\0')
    return "no home folder: settings are not kept (HOME is not set, and XDG_CONFIG_HOME is not "
           "a full path)";
  return "no home folder: settings are not kept (neither HOME nor XDG_CONFIG_HOME is set)";
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The new file's bytes reach the disk before its name does: a crash just after the rename
  // leaves the new file or the old one, never an empty one.
  if (const int fd = open(from.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string UniqueTempSuffix() {
  static std::atomic<unsigned> count{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::to_string(getpid()) + "-" + std::to_string(count++) + "-" +
         std::to_string(static_cast<unsigned long long>(now) % 1000000007ULL);
}

bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // A file system that cannot refuse to replace: looked at first.
  if (errno != EINVAL && errno != ENOSYS) return false;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// The suffix starts with its writer's process id.
bool TempWriterGone(std::string_view suffix) {
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), pid);
  if (error != std::errc() || pid <= 0 || end == suffix.data() + suffix.size() || *end != '-')
    return false;
  // EPERM: alive, another user's.
  return kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace vx
