// The process's surroundings: closed standard streams opened on /dev/null, the close signals,
// a box's child process ended by one, and the message for a start without a display.
#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace vx {
namespace {

// Runs body in a child process and gives its exit status (or 128 + the signal that ended it),
// so that descriptors and signal handlers are changed there and not in the test runner. A body
// that hangs is ended by SIGALRM.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    _exit(body());
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool IsDevNull(int fd) {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec) == "/dev/null";
}

TEST(OpenClosedStandardStreams, OpensEachClosedOneOnDevNullAndLeavesTheOthers) {
  struct Case {
    const char* what;
    bool closed[3];
  };
  const Case cases[] = {
      {"all three closed", {true, true, true}},
      {"standard error alone", {false, false, true}},
      {"standard input alone", {true, false, false}},
      {"none", {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int status = InChild([&c] {
      const int other = open("/proc/self/exe", O_RDONLY);  // anything that is not /dev/null
      for (int fd = 0; fd <= 2; ++fd) {
        dup2(other, fd);
        if (c.closed[fd]) close(fd);
      }
      OpenClosedStandardStreams();
      for (int fd = 0; fd <= 2; ++fd) {
        if (IsDevNull(fd) != c.closed[fd]) return 10 + fd;
      }
      // The next file opened takes a number above them.
      const int next = open("/proc/self/exe", O_RDONLY);
      return next > 2 ? 0 : 20;
    });
    EXPECT_EQ(status, 0);
  }
}

TEST(CloseSignals, EachIsCaughtOnceInstalledAndAnIgnoredOneStaysIgnored) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    EXPECT_EQ(InChild([signal] {
                InstallCloseSignals();
                raise(signal);
                return PendingCloseSignal() == signal ? 0 : 1;
              }),
              0);
    EXPECT_EQ(InChild([signal] {
                std::signal(signal, SIG_IGN);
                InstallCloseSignals();
                raise(signal);
                return PendingCloseSignal() == 0 ? 0 : 1;
              }),
              0);
  }
  EXPECT_EQ(InChild([] {
              InstallCloseSignals();
              raise(SIGPIPE);
              return 0;
            }),
            0);
}

// A box as SDL's X11 one runs it: a child process, waited for whatever signal interrupts.
void ShowBoxInChild() {
  const pid_t box = fork();
  if (box == 0) {
    pause();
    _exit(0);
  }
  int status = 0;
  while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
  }
}

TEST(RunBoxEndedByCloseSignals, ASignalWhileTheBoxIsOpenEndsItsProcess) {
  EXPECT_EQ(InChild([] {
              InstallCloseSignals();
              std::thread signaller([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                kill(getpid(), SIGTERM);
              });
              const bool shown = RunBoxEndedByCloseSignals(ShowBoxInChild);
              signaller.join();
              return shown && PendingCloseSignal() == SIGTERM ? 0 : 1;
            }),
            0);
}

TEST(RunBoxEndedByCloseSignals, NoBoxOnceASignalCame) {
  EXPECT_EQ(InChild([] {
              InstallCloseSignals();
              raise(SIGINT);
              bool ran = false;
              const bool shown = RunBoxEndedByCloseSignals([&ran] { ran = true; });
              return !shown && !ran ? 0 : 1;
            }),
            0);
}

TEST(NoDisplayMessage, OnlyWhenSdlFellBackToADriverThatShowsNothing) {
  struct Case {
    const char* requested;
    const char* chosen;
    const char* display;
    const char* wayland;
    std::string message;
  };
  const std::string prefix = "no display to show the game on: ";
  const Case cases[] = {
      {nullptr, "x11", ":0", nullptr, ""},
      {nullptr, "wayland", nullptr, "wayland-0", ""},
      {nullptr, "kmsdrm", nullptr, nullptr, ""},
      {"dummy", "dummy", nullptr, nullptr, ""},
      {"offscreen", "offscreen", nullptr, nullptr, ""},
      {nullptr, "offscreen", nullptr, nullptr, prefix + "DISPLAY is not set"},
      {"", "offscreen", "", "", prefix + "DISPLAY is not set"},
      {nullptr, "offscreen", ":9", nullptr,
       prefix + "the X display \":9\" (DISPLAY) could not be opened"},
      {nullptr, "dummy", nullptr, "wayland-1",
       prefix + "the Wayland display \"wayland-1\" (WAYLAND_DISPLAY) could not be opened"},
      {nullptr, "offscreen", "host:0", "wayland-0",
       prefix + "neither the X display \"host:0\" (DISPLAY) nor the Wayland display \"wayland-0\" "
                "(WAYLAND_DISPLAY) could be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(NoDisplayMessage(c.requested, c.chosen, c.display, c.wayland), c.message);
  }
}

}  // namespace
}  // namespace vx
