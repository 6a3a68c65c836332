// Linux: the settings under the XDG config folder (replaced by rename(2)), the pictures folder
// the way xdg-user-dir finds it, and the replays under the XDG data folder.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "port/places.h"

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

unsigned long ProcessId() {
  return static_cast<unsigned long>(getpid());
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

namespace {

// "/home/me/" and "/home/me" are one folder.
std::filesystem::path Normal(const std::filesystem::path& path) {
  std::filesystem::path normal = path.lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

}  // namespace

std::filesystem::path PicturesFolder() {
  const char* homeEnv = std::getenv("HOME");
  const std::string home = homeEnv != nullptr ? homeEnv : "";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path dirs =
      (config != nullptr && *config == '/' ? std::filesystem::path(config)
                                           : std::filesystem::path(home) / ".config") /
      "user-dirs.dirs";
  std::ifstream in(dirs);
  std::string line;
  // XDG_PICTURES_DIR="$HOME/Pictures": a path of its own, or one under the home.
  while (std::getline(in, line)) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    if (!line.starts_with(kKey) || line.back() != '"') continue;
    std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    if (value.starts_with("$HOME")) value = home + value.substr(5);
    // A pictures folder set to the home itself means none was chosen.
    if (value.starts_with("/") && Normal(value) != Normal(home)) return Normal(value);
  }
  if (home.empty()) return {};
  return std::filesystem::path(home) / "Pictures";
}

void OfferScreenshot(const std::filesystem::path&) {}

void OfferReplay(const std::filesystem::path&) {}

std::filesystem::path ReplaysFolder() {
  // A relative XDG_DATA_HOME is to be ignored, as the XDG rules say.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
    return std::filesystem::path(data) / "vondrelix" / "replays";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "share" / "vondrelix" / "replays";
  return {};
}

}  // namespace vx
