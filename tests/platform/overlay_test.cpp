// The message layer's picture in the smallest windows the settings allow: a long message is set
// on more lines rather than cut at the window's edge.
#include "platform/overlay.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace vx {
namespace {

// The rows and columns holding the text's light pixels (the box is dark), and the tallest run of
// rows with some: a line's glyphs, to tell a legible size.
struct Ink {
  int Left = -1, Right = -1, Top = -1, Bottom = -1;
  int TallestRun = 0;
};

Ink InkOf(SDL_Surface* picture) {
  Ink ink;
  SDL_LockSurface(picture);
  int run = 0;
  for (int y = 0; y < picture->h; ++y) {
    bool any = false;
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                      y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) {
      Uint8 r = 0, g = 0, b = 0, a = 0;
      SDL_GetRGBA(row[x], picture->format, &r, &g, &b, &a);
      if (r < 128) continue;
      any = true;
      ink.Left = ink.Left < 0 ? x : std::min(ink.Left, x);
      ink.Right = std::max(ink.Right, x);
      if (ink.Top < 0) ink.Top = y;
      ink.Bottom = y;
    }
    run = any ? run + 1 : 0;
    ink.TallestRun = std::max(ink.TallestRun, run);
  }
  SDL_UnlockSurface(picture);
  return ink;
}

TEST(Overlay, ALongMessageFitsTheSmallestWindow) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    OverlayPainter painter;
    struct Window {
      int W, H;
    };
    // The settings' smallest window (160 x 120), and a few between it and 640 x 480.
    for (const Window window : {Window{160, 120}, Window{200, 150}, Window{240, 180},
                                Window{320, 240}, Window{640, 480}}) {
      for (const char* text :
           {"Screenshot saved: vondrelix-20270101-134114-12.png", "Screenshot not saved",
            "Volume 100 %", "Paused", "Screenshotsaved:vondrelix-20270101134114.png"}) {
        SCOPED_TRACE(std::to_string(window.W) + "x" + std::to_string(window.H) + " " + text);
        const SDL_Rect place{0, 0, window.W, window.H};
        SDL_Surface* picture = painter.Picture(text, window.H);
        ASSERT_NE(picture, nullptr);
        const SDL_Rect at = OverlayPainter::Where(picture, place);
        const int margin = at.x - place.x;
        EXPECT_LE(at.x + at.w, place.w - margin) << "the message is " << at.w << " wide";
        EXPECT_LE(at.y + at.h, place.h - margin) << "the message is " << at.h << " high";
        // The text is all inside its box, and at a size that can be read.
        const Ink ink = InkOf(picture);
        ASSERT_GE(ink.Left, 1);
        EXPECT_LT(ink.Right, picture->w - 1);
        EXPECT_GE(ink.Top, 1);
        EXPECT_LT(ink.Bottom, picture->h - 1);
        EXPECT_GE(ink.TallestRun, 7);
      }
    }
  }
  TTF_Quit();
}

}  // namespace
}  // namespace vx
