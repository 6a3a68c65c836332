// Linux: the program's name from its first argument.
#include <unistd.h>

#include <string_view>

#include "platform/system.h"

namespace vx {

std::string ProgramFileName(const char* argv0) {
  std::string path = argv0 != nullptr ? argv0 : "";
  if (path.empty()) {
    char link[4096];
    const ssize_t n = readlink("/proc/self/exe", link, sizeof link - 1);
    if (n > 0) path.assign(link, static_cast<std::size_t>(n));
  }
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void UseBinaryStandardOutput() {}

}  // namespace vx
