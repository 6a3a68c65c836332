// The browser: the settings file lives in the page's memory file system and is kept between
// visits in the page's localStorage, copied in before the first read and out after each write.
#include <emscripten.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/settings_file.h"

namespace vx {
namespace {

constexpr const char* kFolder = "/home/web_user/.config/vondrelix";
constexpr const char* kStorageKey = "vondrelix.settings";
constexpr const char* kKeptAsideKey = "vondrelix.settings.old";

// A page whose storage is full or switched off still plays; its settings last the visit.
void Store(const char* key, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string kept = text.str();
  // Decoded by its length: UTF8ToString would end the text at its first NUL byte, and text that
  // is kept aside is kept because it may be anything.
  EM_ASM(
      {
        try {
          const text = new TextDecoder().decode(HEAPU8.subarray($1, $1 + $2));
          window.localStorage.setItem(UTF8ToString($0), text);
        } catch (e) {
        }
      },
      key, kept.data(), kept.size());
}

// The stored text, once, into the file the settings are read from.
void RestoreFromStorage() {
  static bool restored = false;
  if (restored) return;
  restored = true;
  // Its length first (-1: none stored, or no storage), then the text into a buffer of ours.
  const int length = EM_ASM_INT(
      {
        try {
          const value = window.localStorage.getItem(UTF8ToString($0));
          return value == null ? -1 : lengthBytesUTF8(value);
        } catch (e) {
          return -1;
        }
      },
      kStorageKey);
  if (length < 0) return;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  EM_ASM(
      {
        try {
          stringToUTF8(window.localStorage.getItem(UTF8ToString($0)) || "", $1, $2);
        } catch (e) {
        }
      },
      kStorageKey, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  std::error_code ec;
  std::filesystem::create_directories(kFolder, ec);
  std::ofstream(std::filesystem::path(kFolder) / "settings.ini", std::ios::binary) << text;
}

}  // namespace

std::filesystem::path SettingsFolder() {
  RestoreFromStorage();
  return kFolder;
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  Store(kStorageKey, to);
  // What was not settings at all, set aside by this write, outlasts the visit as on a disk.
  std::filesystem::path aside = to;
  aside += ".old";
  std::error_code ec;
  if (std::filesystem::exists(aside, ec)) {
    Store(kKeptAsideKey, aside);
    std::filesystem::remove(aside, ec);
  }
  return true;
}

std::string UniqueTempSuffix() {
  static std::atomic<unsigned> count{0};
  return std::to_string(count++);
}

}  // namespace vx
