// fork/exec with pipes for standard output and error, polled until the child ends.
#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vx::test {

namespace {

using Clock = std::chrono::steady_clock;

// True once the process has a handler on the signal (its SigCgt mask in /proc).
bool Catches(pid_t pid, int signal) {
  // The process may already be gone: the file then doesn't open, the loop doesn't run and the
  // answer is false.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0) {
      const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
      // The mask is hexadecimal and signal n is bit n - 1: SIGTERM, 15, is bit 14, so a mask of
      // 4000 shifted right by 14 gives 1.
      return (mask >> (signal - 1)) & 1ull;
    }
  }
  return false;
}

// One read of at most 4096 bytes per call, so the caller must keep polling for the rest. End of
// file or a real error closes the descriptor and sets it to -1, which poll ignores; EINTR and
// EAGAIN leave it open for the next round.
void Drain(int& fd, std::string& into) {
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    close(fd);
    fd = -1;
  }
}

}  // namespace

// The order of the tests matters: a timed-out result has Exited false and TermSignal 0, so it must
// be caught before the signal branch.
std::string ProcessResult::Describe() const {
  std::ostringstream text;
  if (!Started) {
    text << "not started";
  } else if (TimedOut) {
    text << "timed out";
  } else if (Exited) {
    text << "exit " << ExitCode;
  } else {
    text << "signal " << TermSignal << " (" << strsignal(TermSignal) << ")";
  }
  text << "; stderr: \"" << Err << "\"";
  return text.str();
}

// One thread does everything by turns: it empties both pipes, so that the child can't block on a
// full one, looks whether the child has ended, sends the signal when due and enforces the time
// limit. If a pipe or the fork fails, the result keeps its defaults, with Started false.
ProcessResult RunProcess(const std::string& program, const ProcessOptions& options) {
  ProcessResult result;
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps the original pipe ends out of the program. If it inherited the reading end
  // of its own standard error, closing ours would not make its writes fail.
  if (pipe2(outPipe, O_CLOEXEC) != 0) return result;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  // Everything the child needs is built before the fork: after it only async-signal-safe calls.
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), options.Arguments.begin(), options.Arguments.end());
  std::vector<char*> argv;
  // These pointers lead into argStrings, which must not change from here until the exec.
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // An inherited entry is dropped when its name is set anew, so the child sees one value. A name
    // both set and unset ends up set, because the new entries are appended afterwards.
    for (const std::string& set : options.Environment) {
      if (set.substr(0, set.find('=')) == name) replaced = true;
    }
    for (const std::string& unset : options.Unset) {
      if (unset == name) replaced = true;
    }
    if (!replaced) envStrings.push_back(entry);
  }
  envStrings.insert(envStrings.end(), options.Environment.begin(), options.Environment.end());
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    return result;
  }
  if (pid == 0) {
    // The copies made by dup2 don't carry close-on-exec, so they survive the exec.
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    if (!options.WorkingDirectory.empty() && chdir(options.WorkingDirectory.c_str()) != 0) {
      _exit(126);
    }
    // Groups go first: once setuid has given up root, the process may no longer change them.
    if (options.User >= 0 &&
        (setgroups(0, nullptr) != 0 || setgid(options.Group) != 0 || setuid(options.User) != 0)) {
      _exit(125);
    }
    if (options.AddressSpaceLimit != 0) {
      const rlimit limit = {options.AddressSpaceLimit, options.AddressSpaceLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
    }
    if (options.StandardStreamsClosed) {
      for (int fd = 0; fd <= 2; ++fd) close(fd);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held a writing end, the pipes would never report end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  int outFd = outPipe[0], errFd = errPipe[0];
  if (options.StandardErrorReaderClosed) {
    close(errFd);
    errFd = -1;
  }

  const auto start = Clock::now();
  const auto deadline = start + options.Timeout;
  auto signalAt = Clock::time_point::max();
  bool signalled = options.Signal == 0;
  int status = 0;
  bool ended = false;
  while (!ended) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    // The 20 ms limit also paces the loop when both descriptors are -1.
    poll(fds, 2, 20);
    if (outFd >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) Drain(outFd, result.Out);
    if (errFd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) Drain(errFd, result.Err);
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      ended = true;
      break;
    }
    const auto now = Clock::now();
    if (!signalled) {
      // Wait for the handler, so that the signal meets the running program and not its start.
      if (signalAt == Clock::time_point::max() &&
          (Catches(pid, options.Signal) || now - start > options.Timeout / 3)) {
        signalAt = now + options.SignalDelay;
      }
      if (now >= signalAt) {
        if (options.BeforeSignal) options.BeforeSignal(pid);
        kill(pid, options.Signal);
        signalled = true;
      }
    }
    if (now > deadline) {
      kill(pid, SIGKILL);
      // This blocking wait reaps the killed child, so no zombie stays behind.
      waitpid(pid, &status, 0);
      result.TimedOut = true;
      ended = true;
    }
  }
  // What is left in the pipes once the child is gone (a grandchild could hold them open, so
  // this waits a little at most).
  const auto drainUntil = Clock::now() + std::chrono::seconds(2);
  while ((outFd >= 0 || errFd >= 0) && Clock::now() < drainUntil) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    // Bytes written before the child ended are still in the pipe; 100 ms of silence ends the
    // reading.
    if (poll(fds, 2, 100) <= 0) break;
    if (outFd >= 0 && fds[0].revents != 0) Drain(outFd, result.Out);
    if (errFd >= 0 && fds[1].revents != 0) Drain(errFd, result.Err);
  }
  for (int fd : {outFd, errFd}) {
    if (fd >= 0) close(fd);
  }
  // Status 127 gives Started false, though Exited and ExitCode are still filled in; death by a
  // signal counts as started.
  result.Started = result.TimedOut || !WIFEXITED(status) || WEXITSTATUS(status) < 125;
  if (!result.TimedOut) {
    result.Exited = WIFEXITED(status);
    if (result.Exited) result.ExitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.TermSignal = WTERMSIG(status);
  }
  return result;
}

}  // namespace vx::test
