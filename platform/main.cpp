// Program entry: SDL and the font library up, the picture decoder and glyph renderer put in
// place, then the application runs the game over the SDL_mixer engine, with its warnings in
// boxes, until the window closes.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/application.h"
#include "platform/drawing.h"
#include "platform/process.h"
#include "platform/sdl_engine.h"
#include "platform/sdl_keys.h"
#include "platform/startup.h"
#include "platform/system.h"
#include "platform/warning_box.h"
#include "port/comforts.h"
#include "port/options.h"
#include "port/replay_load.h"
#include "port/settings.h"
#include "sound/fpu.h"
#include "sound/silent_engine.h"
#include "sound/sound_files.h"

namespace {

// X11, like SDL's offscreen and dummy drivers, has a plain memory path for the window surface;
// SDL's default sends it through its renderer, which costs many times more where no GPU stands
// behind it. Other drivers (Wayland, KMS) have no such path and keep the default. In a browser
// the plain path is a 2D canvas, which also lets the page read back what it shows.
void PreferPlainWindowSurface() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return;
  for (const char* plain : {"x11", "offscreen", "dummy", "emscripten"})
    if (std::strcmp(driver, plain) == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file: a closed standard stream would be taken by it.
  vx::OpenClosedStandardStreams();
  vx::InstallCloseSignals();
  const vx::ProgramOptions options = vx::ParseProgramOptions(vx::ArgumentsOf(argc, argv));
  const char* startedAs = argc > 0 ? argv[0] : nullptr;
  // The settings' language from the first word: the options' errors and --help speak it too.
  vx::StartTranslations(startedAs, vx::LanguageSetting(vx::GameSettingsPath()));
  if (const std::string unknown = options.Unknown; !unknown.empty()) {
    const std::string_view path = argc > 0 && argv[0] != nullptr ? argv[0] : "vondrelix";
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    std::fprintf(stderr, "%s\n", vx::OptionFaultMessage(name, options).c_str());
    return 2;
  }
  const vx::SdlKeyNames keyNames;
  // --help opens the sound to list its outputs.
  vx::QuietSystemSoundLibrary();
  if (const std::optional<int> status = vx::PrintAskedInformation(options, startedAs, keyNames))
    return *status;
  // A replay is read before any window: a bad one ends the program at once.
  std::optional<vx::Replay> replay;
  if (!options.Replay.empty()) {
    std::string why;
    replay.emplace();
    if (!vx::LoadReplayFile(options.Replay, *replay, why)) {
      std::fprintf(stderr, "vondrelix: %s\n", why.c_str());
      return 2;
    }
    if (replay->GameVersion != vx::kGameVersion)
      std::fprintf(stderr,
                   "vondrelix: the replay was recorded by version %s: its frames may differ\n",
                   vx::PrintableText(replay->GameVersion).c_str());
  }
  vx::SetSoundFolders(vx::ProgramSoundFolders(startedAs));
  // Floating-point exceptions stay masked for the whole life of the window.
  const vx::FpuControlScope fpu;
  // A full-screen window gives the display back when another program takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
  // The close signals are ours (SIGHUP too, and a box open does not hold them up).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  vx::SetSystemVideoHints();
  // The window's class (X11) and application id (Wayland), whatever the executable is called:
  // the menu entry's StartupWMClass. SDL 2.26 reads them from the environment alone, when its
  // video starts; a value the user set stays.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "vondrelix", 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "vondrelix", 0);
  // The timer's thread after the video: while a process has one thread, the C library reads
  // files without taking a lock for each character, and SDL's X11 video reads libX11's locale
  // tables a character at a time (7 to 8 ms more with a second thread, the compose table read).
  // The environment is put back before there is a second thread to read it.
  const bool video = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  vx::SystemVideoStarted();
  if (!video || SDL_InitSubSystem(SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  // SDL falls back to a driver that shows nothing when no display opens; unless one was asked
  // for by name, the game would run unseen with its music playing.
  const std::string no_display =
      vx::NoDisplayMessage(SDL_GetHint(SDL_HINT_VIDEODRIVER), SDL_GetCurrentVideoDriver(),
                           std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  if (!no_display.empty()) {
    std::fprintf(stderr, "vondrelix: %s\n", no_display.c_str());
    SDL_Quit();
    return 1;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "TTF_Init failed: %s\n", TTF_GetError());
    SDL_Quit();
    return 1;
  }
  PreferPlainWindowSurface();
  int status = 1;
  {
    // The settings file, read before the window and the sound it decides about.
    vx::Comforts comforts(options, keyNames);
    if (replay) comforts.PlayReplay(std::move(*replay));
    vx::SdlSoundEngine engine;
    vx::SilentSoundEngine silence;
    const bool sound = comforts.Settings()->Sound;
    vx::InstallPlatformDrawing();
    vx::TApplication application({options, startedAs,
                                  sound ? static_cast<vx::SoundEngine&>(engine) : silence,
                                  sound ? &engine : nullptr, comforts, &vx::ShowWarningBox});
    status = application.Run();
    // The boxes are the game's own; the way on is ours, after them.
    if (sound && engine.NoOutput())
      std::fputs("no sound device? `vondrelix --no-sound` plays in silence\n", stderr);
  }
  TTF_Quit();
  SDL_Quit();
  return status;
}
