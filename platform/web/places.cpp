// The browser: the settings file lives in the page's memory file system and is kept between
// visits in the page's localStorage, copied in before the first read and out after each write;
// screenshots and replays are written into the page's memory, then offered as a download.
#include "port/places.h"

#include <emscripten.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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

// The first of vondrelix.settings.old, .old-2 and on that the page's storage does not hold: a
// copy kept aside before is not written over. Empty when all are taken (or there is no storage).
std::string FreeAsideKey() {
  for (int n = 1; n <= 99; ++n) {
    std::string key = kKeptAsideKey;
    if (n > 1) key += "-" + std::to_string(n);
    const int held = EM_ASM_INT(
        {
          try {
            return window.localStorage.getItem(UTF8ToString($0)) == null ? 0 : 1;
          } catch (e) {
            return 1;
          }
        },
        key.c_str());
    if (held == 0) return key;
  }
  return {};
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

// The page's folder is always there.
std::string NoSettingsFolder() {
  return "no folder for the settings: settings are not kept";
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  Store(kStorageKey, to);
  // What was not settings at all, set aside by this write, outlasts the visit as on a disk.
  std::filesystem::path aside = to;
  aside += ".old";
  std::error_code ec;
  if (std::filesystem::exists(aside, ec)) {
    if (const std::string key = FreeAsideKey(); !key.empty()) Store(key.c_str(), aside);
    std::filesystem::remove(aside, ec);
  }
  return true;
}

bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// The page is the one process that writes its memory file system.
unsigned long ProcessId() {
  return 1;
}

std::filesystem::path ReplaysFolder() {
  return "/home/web_user/.local/share/vondrelix/replays";
}

// The page's memory file system has one writer, whose writes never overlap.
bool TempWriterGone(std::string_view) {
  return true;
}

std::filesystem::path PicturesFolder() {
  return "/home/web_user/Pictures";
}

namespace {

// The file as a download, then let go of in the page's memory: it neither piles up nor stays out
// of the player's reach.
void Offer(const std::filesystem::path& saved, const char* type) {
  EM_ASM(
      {
        const path = UTF8ToString($0);
        try {
          const link = document.createElement('a');
          link.href = URL.createObjectURL(new Blob([FS.readFile(path)], {
            type:
              UTF8ToString($1)
          }));
          link.download = path.substring(path.lastIndexOf('/') + 1);
          document.body.appendChild(link);
          link.click();
          link.remove();
          setTimeout(
              function() { URL.revokeObjectURL(link.href); }, 60000);
        } finally {
          FS.unlink(path);
        }
      },
      saved.string().c_str(), type);
}

}  // namespace

void OfferScreenshot(const std::filesystem::path& saved) {
  Offer(saved, "image/png");
}

void OfferReplay(const std::filesystem::path& saved) {
  Offer(saved, "text/plain");
}

}  // namespace vx
