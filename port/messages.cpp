// The msgids platform/comforts.cpp shows: Tr("Paused"), TrFormat("Volume %d %%", {tenths * 10}),
// TrFormat("Screenshot saved: %s", {name}) and the like.
#include "port/messages.h"

#include "port/i18n.h"

namespace vx {

std::span<const char* const> OverlayMessages() {
  static constexpr const char* kMessages[] = {
      // TRANSLATORS: over the picture while the game is paused; short, it fades.
      N_("Paused"),
      // TRANSLATORS: over the picture when the sound is switched off with M.
      N_("Muted"),
      // TRANSLATORS: %d is the music's volume in per cent (0 to 100), %% a per cent sign.
      N_("Volume %d %%"),
      // TRANSLATORS: %s is the picture's file name, vondrelix-YYYYMMDD-HHMMSS.png.
      N_("Screenshot saved: %s"),
      N_("Screenshot not saved"),
      // TRANSLATORS: on stderr; %s is the pictures folder.
      N_("vondrelix: cannot save a screenshot in %s\n"),
  };
  return kMessages;
}

}  // namespace vx
