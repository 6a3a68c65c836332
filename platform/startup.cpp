// The early options and the sound folders, from SDL's view of the executable and its outputs.
#include "platform/startup.h"

#include <SDL.h>

#include <cstdio>
#include <sstream>

#include "platform/sdl_engine.h"
#include "platform/system.h"
#include "port/i18n.h"
#include "port/settings.h"
#include "port/settings_file.h"
#include "sound/sound_files.h"

namespace vx {
namespace {

// The executable's folder as SDL finds it (on Linux through /proc/self/exe, so a moved install
// still finds its data), else from the path it was started by.
std::filesystem::path ProgramFolder(const char* startedAs) {
  std::filesystem::path folder;
  if (char* base = SDL_GetBasePath()) {
    folder = PathFromUtf8(base);
    SDL_free(base);
  }
  return ExecutableFolder(folder, startedAs != nullptr ? startedAs : "");
}

// The outputs a driver number picks; the audio subsystem is brought up only to list them.
std::vector<std::string> ListedOutputs() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {};
  std::vector<std::string> outputs = ListOutputDevices();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return outputs;
}

void PrintHelp(const char* startedAs, const KeyNames& names) {
  std::vector<std::string> folders;
  for (const std::filesystem::path& folder : ProgramSoundFolders(startedAs))
    folders.push_back(folder.empty() ? Tr("the current folder") : Utf8Path(folder));
  // The keys the player has: the settings file's, its errors left to the game's start.
  Settings settings(names);
  std::ostringstream ignored;
  settings.Load(GameSettingsPath(), ignored);
  const std::string text = HelpText(ListedOutputs(), folders, settings.Values());
  std::fputs(text.c_str(), stdout);
  const std::filesystem::path file = GameSettingsPath();
  const std::string where = file.empty() ? Tr("no file (no home folder)") : Utf8Path(file);
  // TRANSLATORS: %s is the settings file's path, or the words for none.
  std::fputs(TrFormat("\nSettings (full screen or window, the window's place, volumes, keys and "
                      "buttons) are\nkept in %s;\noptions hold for one run and are not written "
                      "there.\n",
                      {where})
                 .c_str(),
             stdout);
}

}  // namespace

std::optional<int> PrintAskedInformation(const ProgramOptions& options, const char* startedAs,
                                         const KeyNames& names) {
  if (options.Help) {
    PrintHelp(startedAs, names);
  } else if (options.Version) {
    std::printf("vondrelix %s\n", VX_VERSION);
  } else {
    return std::nullopt;
  }
  // Output that never arrived (a full disk, a closed pipe) is a failure, not a help shown.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return 1;
  return 0;
}

std::vector<std::filesystem::path> ProgramSoundFolders(const char* startedAs) {
  return SoundFolders(ProgramFolder(startedAs), VX_DATA_FROM_EXE);
}

void StartTranslations(const char* startedAs, std::string_view choice) {
  SetLocaleFolder(ProgramFolder(startedAs) / PathFromUtf8(VX_LOCALE_FROM_EXE));
  SetSystemLanguages(SystemLanguages());
  SetLanguage(choice);
}

}  // namespace vx
