// The application title rule and the keys as the window hands them to FormKeyDown.
#include "platform/application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "display/form.h"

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

TEST(Keys, TranslateToVirtualKeyCodesWithTheHeldModifiers) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    std::uint16_t key;
    TShiftState shift;
  } cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, 27, 0},
      {SDLK_LEFT, KMOD_NONE, 37, 0},
      {SDLK_RIGHT, KMOD_LSHIFT, 39, ssShift},
      {SDLK_SPACE, KMOD_RCTRL, 32, ssCtrl},
      {SDLK_RETURN, KMOD_LALT, 13, ssAlt},
      {SDLK_KP_ENTER, KMOD_RALT, 13, ssAlt},
      {SDLK_RETURN, KMOD_LALT | KMOD_LSHIFT | KMOD_LCTRL, 13, ssAlt | ssShift | ssCtrl},
      {SDLK_RETURN, KMOD_NUM | KMOD_CAPS, 13, 0},
  };
  for (const Case& c : cases) {
    std::uint16_t key = 0;
    // Starts with bits set so that a shift left unwritten cannot pass for "no modifiers".
    TShiftState shift = 0xFF;
    ASSERT_TRUE(TranslateKey(c.sym, c.mod, key, shift)) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(key, c.key) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(shift, c.shift) << SDL_GetKeyName(c.sym);
  }
}

TEST(Keys, OthersHaveNoCode) {
  // Alt pressed alone has no code; it counts only as a modifier of another key.
  for (SDL_Keycode sym : {SDLK_a, SDLK_UP, SDLK_DOWN, SDLK_F4, SDLK_LALT, SDLK_TAB}) {
    std::uint16_t key = 0;
    TShiftState shift = 0;
    EXPECT_FALSE(TranslateKey(sym, KMOD_NONE, key, shift)) << SDL_GetKeyName(sym);
  }
}

}  // namespace
}  // namespace vx
