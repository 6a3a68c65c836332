// Fuzz target: the command line's splitting and the number reader behind the driver index.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "display/cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> arguments = vx::SplitCommandLine(text);
  std::size_t kept = 0;
  for (const std::string& argument : arguments) {
    // Quotes are removed and never make characters up.
    if (argument.find('"') != std::string::npos) std::abort();
    kept += argument.size();
    (void)vx::ReadNumber(argument);
  }
  if (kept > size) std::abort();
  // Whatever the words, the index is the low 16 bits of the one argument's number, or 0.
  const std::uint16_t index = vx::DriverIndexFromArguments(arguments);
  const std::uint16_t expected =
      arguments.size() == 1
          ? static_cast<std::uint16_t>(static_cast<std::uint32_t>(vx::ReadNumber(arguments[0])))
          : 0;
  if (index != expected) std::abort();
  // The raw bytes as a single argument, as the shell hands argv over.
  (void)vx::ReadNumber(text);
  return 0;
}
