// A browser: screenshots and replays are written into the page's memory, then offered as a
// download and deleted there, so they neither pile up nor stay out of the player's reach.
#include <emscripten.h>

#include "port/screenshot.h"

namespace vx {

std::filesystem::path PicturesFolder() {
  return "/home/web_user/Pictures";
}

namespace {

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
