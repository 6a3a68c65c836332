// The search for the sound files.
#include "sound/sound_files.h"

#include <system_error>

namespace vx {
namespace {

std::vector<std::filesystem::path>& Folders() {
  static std::vector<std::filesystem::path> folders{std::filesystem::path()};
  return folders;
}

// A folder written without its trailing separator ("/usr/games", not "/usr/games/").
std::filesystem::path Tidy(const std::filesystem::path& folder) {
  std::filesystem::path tidy = folder.lexically_normal();
  if (!tidy.has_filename() && tidy.has_relative_path()) tidy = tidy.parent_path();
  return tidy;
}

}  // namespace

std::filesystem::path ExecutableFolder(const std::filesystem::path& systemFolder,
                                       std::string_view startedAs) {
  if (!systemFolder.empty()) return systemFolder;
  const std::size_t slash = startedAs.find_last_of('/');
  if (slash == std::string_view::npos) return {};
  // "/vondrelix" lies in the root itself.
  return std::filesystem::path(std::string(startedAs.substr(0, slash == 0 ? 1 : slash)));
}

std::vector<std::filesystem::path> SoundFolders(const std::filesystem::path& exeFolder,
                                                const std::filesystem::path& dataFromExe) {
  std::vector<std::filesystem::path> folders{std::filesystem::path()};
  if (exeFolder.empty()) return folders;
  folders.push_back(Tidy(exeFolder / dataFromExe));
  folders.push_back(Tidy(exeFolder));
  return folders;
}

void SetSoundFolders(std::vector<std::filesystem::path> folders) {
  Folders() = std::move(folders);
}

const std::vector<std::filesystem::path>& CurrentSoundFolders() {
  return Folders();
}

std::string FindSoundFile(std::string_view name) {
  for (const std::filesystem::path& folder : Folders()) {
    const std::filesystem::path candidate = folder / name;
    std::error_code ec;
    // Any entry counts, not only a readable file: a broken file in the current folder is
    // reported as before rather than passed over.
    if (std::filesystem::exists(candidate, ec)) return Utf8Path(candidate);
  }
  return std::string(name);
}

std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace vx
