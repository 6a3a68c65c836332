// Linux: the pictures folder the way xdg-user-dir finds it, without starting it.
#include <cstdlib>
#include <fstream>
#include <string>

#include "port/screenshot.h"

namespace vx {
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

}  // namespace vx
