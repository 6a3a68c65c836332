// Windows: the settings under the roaming application-data folder, replaced by MoveFileEx.
#include <shlobj.h>
#include <windows.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>

#include "port/settings_file.h"

namespace vx {

// Locates the per-user settings folder and supplies the moves and temporary names used to replace
// a file there. UniqueTempSuffix puts the process id first, and TempWriterGone reads it back to
// learn whether that writer has ended. MoveOver replaces an existing target, while MoveAside fails
// if there is one.
std::filesystem::path SettingsFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK)
    path = std::filesystem::path(folder) / L"Vondrelix";
  // Freed whether or not the call succeeded; null is accepted.
  CoTaskMemFree(folder);
  // An account the system gives no such folder (a service's, say) may still name one.
  if (path.empty()) {
    if (const wchar_t* appData = _wgetenv(L"APPDATA");
        appData != nullptr && std::filesystem::path(appData).is_absolute())
      path = std::filesystem::path(appData) / L"Vondrelix";
  }
  return path;
}

std::string NoSettingsFolder() {
  return "no application-data folder: settings are not kept (the system names none, and APPDATA "
         "is not set to a full path)";
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::string UniqueTempSuffix() {
  static std::atomic<unsigned> count{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  // In process 4120 the first suffix starts "4120-0-"; the count keeps calls within one process
  // apart even at the same clock reading.
  return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(count++) + "-" +
         std::to_string(static_cast<unsigned long long>(now) % 1000000007ULL);
}

bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

// The suffix starts with its writer's process id.
bool TempWriterGone(std::string_view suffix) {
  DWORD pid = 0;
  const auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), pid);
  // "4120-0-77" passes with pid 4120, but a bare "4120" is refused, its end tested before *end is
  // read.
  if (error != std::errc() || pid == 0 || end == suffix.data() + suffix.size() || *end != '-')
    return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  // Other failures, such as denied access, count as a writer still running.
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  DWORD code = 0;
  // An ended process can still be opened while other handles to it remain, so the exit code
  // decides.
  const bool ended = GetExitCodeProcess(process, &code) != 0 && code != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

}  // namespace vx
