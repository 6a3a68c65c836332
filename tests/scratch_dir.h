// A fresh folder for one test, removed afterwards (whatever its files' permissions became);
// by default the current directory while it lives.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vx {

class ScratchDir {
 public:
  enum Mode { kEnter, kStayOutside };

  explicit ScratchDir(Mode mode = kEnter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vx-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    path_ = pattern;
    if (mode == kEnter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Copies a shipped sound file in under its own name.
  void CopyShipped(const char* name) const {
    std::filesystem::copy_file(std::filesystem::path(VX_SOUNDS_DIR) / name, path_ / name);
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;  // empty when the folder was not entered
};

}  // namespace vx
