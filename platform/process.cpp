// Standard streams, close signals and the warning box's child process, with POSIX calls only.
#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vx {
namespace {

volatile std::sig_atomic_t g_close_signal = 0;
// Written by the signal handler to wake the box's watcher at once.
int g_wake[2] = {-1, -1};

void OnCloseSignal(int signal) {
  g_close_signal = signal;
  const int saved = errno;
  if (g_wake[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = write(g_wake[1], &byte, 1);
  }
  errno = saved;
}

// The parent process id in /proc/PID/stat: the fourth field, after the name in parentheses
// (which may itself hold blanks and parentheses).
pid_t ParentOf(const char* pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[512];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return -1;
  text[n] = '\0';
  const char* end_of_name = std::strrchr(text, ')');
  char state = 0;
  int parent = -1;
  if (end_of_name == nullptr || std::sscanf(end_of_name + 1, " %c %d", &state, &parent) != 2) {
    return -1;
  }
  return parent;
}

// The game starts no process of its own: every child is a box's.
void KillChildren() {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    if (ParentOf(entry->d_name) == self) kill(static_cast<pid_t>(pid), SIGKILL);
  }
  closedir(proc);
}

// Until done is written to: on a close signal, and on every wake-up after it (the box's child may
// be made only after the signal came), ends the children.
void WatchForCloseSignals(int done) {
  while (true) {
    pollfd fds[2] = {{done, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
    poll(fds, g_wake[0] >= 0 ? 2 : 1, 100);
    if (fds[0].revents != 0) return;
    if (fds[1].revents != 0) {
      char drained[16];
      while (read(g_wake[0], drained, sizeof drained) > 0) {
      }
    }
    if (g_close_signal != 0) KillChildren();
  }
}

}  // namespace

void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number, so fd itself while those below it are open.
    const int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

void InstallCloseSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  if (g_wake[0] < 0 && pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old = {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
  }
}

int PendingCloseSignal() {
  return g_close_signal;
}

void ClearCloseSignal() {
  g_close_signal = 0;
}

bool RunBoxEndedByCloseSignals(const std::function<void()>& show) {
  if (g_close_signal != 0) return false;
  int done[2];
  if (pipe2(done, O_CLOEXEC) != 0) {
    show();
    return true;
  }
  std::thread watcher(WatchForCloseSignals, done[0]);
  show();
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(done[1], &byte, 1);
  watcher.join();
  close(done[0]);
  close(done[1]);
  return true;
}

std::string NoDisplayMessage(const char* requested_driver, const char* chosen_driver,
                             const char* display, const char* wayland_display) {
  if (requested_driver != nullptr && *requested_driver != '\0') return {};
  if (chosen_driver == nullptr) return {};
  if (std::strcmp(chosen_driver, "offscreen") != 0 && std::strcmp(chosen_driver, "dummy") != 0) {
    return {};
  }
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  const auto quoted = [](const char* value) {
    std::string text = "\"";
    text += value;
    text += '"';
    return text;
  };
  std::string what;
  if (set(display) && set(wayland_display)) {
    what = "neither the X display " + quoted(display) + " (DISPLAY) nor the Wayland display " +
           quoted(wayland_display) + " (WAYLAND_DISPLAY) could be opened";
  } else if (set(display)) {
    what = "the X display " + quoted(display) + " (DISPLAY) could not be opened";
  } else if (set(wayland_display)) {
    what =
        "the Wayland display " + quoted(wayland_display) + " (WAYLAND_DISPLAY) could not be opened";
  } else {
    what = "DISPLAY is not set";
  }
  return "no display to show the game on: " + what;
}

}  // namespace vx
