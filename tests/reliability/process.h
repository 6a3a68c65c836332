// Runs a program as a child process: its own folder and environment, standard error and output
// captured, an optional signal once it runs, and a time limit after which it is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace vx::test {

struct ProcessOptions {
  std::vector<std::string> Arguments;    // after the program's name
  std::vector<std::string> Environment;  // "NAME=value", added to (or replacing in) ours
  std::vector<std::string> Unset;        // names taken out of the environment
  std::string WorkingDirectory;          // empty: ours
  // When set, this signal is sent once the child has put a handler on it (or, if it never does,
  // once SignalDelay has passed), SignalDelay after that.
  int Signal = 0;
  std::chrono::milliseconds SignalDelay{500};
  std::chrono::milliseconds Timeout{30000};
  // When not negative, the child gives up root for this user and group before the exec.
  int User = -1;
  int Group = -1;
  // The child starts with descriptors 0 to 2 closed (nothing is captured then).
  bool StandardStreamsClosed = false;
  // The reading end of the standard error pipe is closed at once: a write to it fails (EPIPE).
  bool StandardErrorReaderClosed = false;
  // When not 0, the child's address space is limited to this many bytes (RLIMIT_AS).
  unsigned long long AddressSpaceLimit = 0;
  // Called with the child's id just before the signal is sent.
  std::function<void(pid_t)> BeforeSignal;
};

struct ProcessResult {
  bool Started = false;   // fork and exec worked (status 125: privileges, 126: folder, 127: exec)
  bool TimedOut = false;  // killed at the time limit
  bool Exited = false;    // ended by exit(); ExitCode holds its status
  int ExitCode = -1;
  int TermSignal = 0;  // the signal that ended it, if one did
  std::string Out;
  std::string Err;
  // "exit 1", "signal 11", "timed out": for failure messages.
  std::string Describe() const;
};

ProcessResult RunProcess(const std::string& program, const ProcessOptions& options);

}  // namespace vx::test
