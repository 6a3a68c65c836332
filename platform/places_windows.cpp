// Windows: the settings and the replays under the roaming application-data folder (replaced by
// MoveFileEx), and the Pictures known folder.
#include <shlobj.h>
#include <windows.h>

#include <charconv>
#include <cstdlib>

#include "port/places.h"

namespace vx {

// Asks the system first and APPDATA second; the result is empty when neither gives a folder. The
// folder is only named here, not created.
std::filesystem::path SettingsFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK)
    path = std::filesystem::path(folder) / L"Vondrelix";
  CoTaskMemFree(folder);
  // An account the system gives no such folder (a service's, say) may still name one.
  if (path.empty()) {
    // A relative APPDATA is refused, since it would make the folder depend on the current
    // directory.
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

// Replaces an existing target, and returns only once the move has reached the disk. Without
// MOVEFILE_COPY_ALLOWED, a file's move to another volume fails.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

unsigned long ProcessId() {
  return GetCurrentProcessId();
}

// Unlike MoveOver, fails when the target exists, so nothing already set aside is overwritten.
bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

// The suffix starts with its writer's process id.
bool TempWriterGone(std::string_view suffix) {
  DWORD pid = 0;
  const auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), pid);
  // "1234-x" gives 1234; "1234", "0-x" and "x-1" give false. The end is tested before *end is
  // read, which would otherwise lie past the view.
  if (error != std::errc() || pid == 0 || end == suffix.data() + suffix.size() || *end != '-')
    return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  // Any other error, such as access denied, does not prove the process gone, so the answer is
  // false.
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  DWORD code = 0;
  // A process that has ended can still be opened while someone holds a handle to it, so its exit
  // code decides.
  const bool ended = GetExitCodeProcess(process, &code) != 0 && code != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

std::filesystem::path PicturesFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &folder) == S_OK) path = folder;
  CoTaskMemFree(folder);
  return path;
}

void OfferScreenshot(const std::filesystem::path&) {}

void OfferReplay(const std::filesystem::path&) {}

// Empty when the system names no folder; APPDATA is not tried here.
std::filesystem::path ReplaysFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK)
    path = std::filesystem::path(folder) / L"Vondrelix" / L"replays";
  CoTaskMemFree(folder);
  return path;
}

}  // namespace vx
