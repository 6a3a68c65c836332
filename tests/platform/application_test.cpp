// The application title rule and the keys as the player's path hands them to FormKeyDown.
#include "platform/application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "display/form.h"
#include "platform/sdl_keys.h"
#include "port/comforts.h"

namespace vx {
namespace {

// Checks how the title is made from the program's path and how SDL keys become virtual key codes
// with modifier flags. The title drops the directories, ends at the first dot of the file name and
// keeps only the first letter's case, so "build/bin/MyGame.v2.exe" gives "Mygame", while the dot
// in "/a.b/c" cuts nothing.
TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotWithLaterLettersLowered) {
  struct Case {
    const char* path;
    const char* title;
  } cases[] = {
      {"vondrelix", "vondrelix"},
      {"/usr/games/vondrelix", "vondrelix"},
      {"./Vondrelix", "Vondrelix"},
      {"/opt/VONDRELIX.x86_64", "Vondrelix"},
      {"build/bin/MyGame.v2.exe", "Mygame"},
      {"/a.b/c", "c"},
      {"/home/x/vONDR3LIX", "vondr3lix"},
      {".hidden", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleFromExeName(c.path), c.title) << c.path;
}

// The keys as the player's path hands them to FormKeyDown: SDL's key through the default
// bindings, with the modifiers held.
TEST(Keys, TheDefaultKeysBecomeTheGamesWithTheHeldModifiers) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    std::optional<std::uint16_t> key;
    TShiftState shift;
  } cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, 27, 0},
      {SDLK_LEFT, KMOD_NONE, 37, 0},
      {SDLK_RIGHT, KMOD_LSHIFT, 39, ssShift},
      {SDLK_SPACE, KMOD_RCTRL, 32, ssCtrl},
      {SDLK_RETURN, KMOD_LALT, 13, ssAlt},
      {SDLK_KP_ENTER, KMOD_RALT, 13, ssAlt},
      {SDLK_RETURN, KMOD_LALT | KMOD_LSHIFT | KMOD_LCTRL, 13, ssAlt | ssShift | ssCtrl},
      {SDLK_RETURN, KMOD_NUM | KMOD_CAPS, std::nullopt, 0},  // Enter without Alt: nothing
      {SDLK_a, KMOD_NONE, std::nullopt, 0},
      {SDLK_UP, KMOD_NONE, std::nullopt, 0},
      {SDLK_DOWN, KMOD_NONE, std::nullopt, 0},
      {SDLK_F4, KMOD_NONE, std::nullopt, 0},
      {SDLK_LALT, KMOD_LALT, std::nullopt, 0},
      {SDLK_TAB, KMOD_NONE, std::nullopt, 0},
  };
  const SdlKeyNames names;
  Comforts comforts(ProgramOptions{}, names);
  for (const Case& c : cases) {
    const std::optional<KeyPress> press = comforts.KeyDown(c.sym, ShiftState(c.mod));
    ASSERT_EQ(press.has_value(), c.key.has_value()) << SDL_GetKeyName(c.sym);
    if (!press) continue;
    EXPECT_EQ(press->Key, *c.key) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(press->Shift, c.shift) << SDL_GetKeyName(c.sym);
  }
}

}  // namespace
}  // namespace vx
