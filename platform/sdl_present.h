// Showing frames in the window, scaled: through the window's surface with our own scaler and
// only the changed tiles sent, or through an SDL renderer where a real GPU draws.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>

#include "display/changes.h"
#include "display/geometry.h"
#include "display/scaling.h"
#include "display/surface.h"
#include "platform/menu_painter.h"
#include "platform/overlay.h"
#include "platform/sdl_ptrs.h"

namespace vx {

// How the frame's picture goes into the window.
struct PresentLayout {
  int PictureWidth = kFieldWidth;  // the frame's top-left part that is shown
  int PictureHeight = kFieldHeight;
  ScaleMode Mode = ScaleMode::Fit;
  bool Unscaled = false;  // 1:1 at the top-left corner (a real full-screen mode)
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // False when nothing could be shown (no surface, no texture).
  virtual bool Present(const TSurface& frame, const PresentLayout& layout) = 0;
  // Everything is painted again at the next frame: the window was resized, exposed or restored.
  virtual void Invalidate() = 0;
  // The message layer drawn over the picture (not owned; null for none).
  void SetOverlay(const Overlay* overlay) { overlay_ = overlay; }
  // The pause menu drawn over it too (not owned; null for none).
  void SetMenu(const Menu* menu) { menu_ = menu; }
  // Where the picture was last placed, in the output's pixels, and the output's size.
  const Rect& Placed() const { return placed_; }
  int OutputWidth() const { return outputWidth_; }
  int OutputHeight() const { return outputHeight_; }

 protected:
  // The message to draw now and its picture for a picture placed at `place`; null for none.
  SDL_Surface* OverlayNow(const SDL_Rect& place, SDL_Rect& where, int& alpha);
  unsigned OverlayGeneration() const { return painter_.Generation(); }
  // The menu's panel now and where it goes; null while the menu is closed.
  SDL_Surface* MenuNow(const SDL_Rect& place, SDL_Rect& where);
  unsigned MenuGeneration() const { return menuPainter_.Generation(); }
  void PlacedAt(const Rect& place, int outputWidth, int outputHeight) {
    placed_ = place;
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
  }

 private:
  const Overlay* overlay_ = nullptr;
  OverlayPainter painter_;
  const Menu* menu_ = nullptr;
  MenuPainter menuPainter_;
  Rect placed_{0, 0, 0, 0};
  int outputWidth_ = 0, outputHeight_ = 0;
};

// The window surface (on X11 shared memory) and the sharp-bilinear scaler; the black bars are
// painted when the size changes, and then only changed tiles are scaled and sent.
class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
  bool Present(const TSurface& frame, const PresentLayout& layout) override;
  void Invalidate() override { valid_ = false; }

 private:
  void Repaint(SDL_Surface* target, const PresentLayout& layout);
  // The picture's pixels whose scaled output covers `output`.
  Rect PictureUnder(const SDL_Rect& output) const;

  SDL_Window* window_;
  bool valid_ = false;
  SDL_Surface* target_ = nullptr;  // the window surface last painted
  int targetWidth_ = 0, targetHeight_ = 0;
  PresentLayout layout_;
  Rect place_;
  // Where the window surface is not 0x00RRGGBB: the picture is scaled here, then blitted.
  SurfacePtr staging_;
  SharpBilinearScaler scaler_;
  ChangeFinder changes_;
  std::vector<SDL_Rect> sent_;
  SDL_Rect message_{0, 0, 0, 0};  // where the message layer was last drawn
  SDL_Rect menu_{0, 0, 0, 0};     // where the menu was last drawn
};

// An SDL renderer with vsync: the picture goes into a streaming texture (only changed tiles),
// is magnified by nearest neighbour into a target texture of a whole multiple, and that is drawn
// smoothly down to the destination.
class RendererPresenter final : public Presenter {
 public:
  explicit RendererPresenter(RendererPtr renderer) : renderer_(std::move(renderer)) {}
  bool Present(const TSurface& frame, const PresentLayout& layout) override;
  void Invalidate() override { changes_.Reset(); }

 private:
  bool MakeTextures(int pictureWidth, int pictureHeight, int times);

  // The textures are declared after the renderer, so they go before it.
  RendererPtr renderer_;
  TexturePtr picture_;
  TexturePtr magnified_;
  TexturePtr message_;
  unsigned messageOf_ = 0;  // the painter's generation message_ was made from
  TexturePtr menu_;
  unsigned menuOf_ = 0;
  int pictureWidth_ = 0, pictureHeight_ = 0, times_ = 0;
  std::vector<std::uint32_t> converted_;  // the picture as 0x00RRGGBB
  SharpBilinearScaler converter_;         // at 1:1 it only converts
  ChangeFinder changes_;
};

// Picks the presentation for the window: the renderer only where it is accelerated by a real
// GPU, not by software GL (llvmpipe, softpipe, swrast). `why` says what decided.
std::unique_ptr<Presenter> ChoosePresenter(SDL_Window* window, std::string& why);

}  // namespace vx
