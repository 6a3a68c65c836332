// The composed play frame, drawn as the frame loop draws it.
#include "bench/scene.h"

namespace vx::bench {

FrameState FrameAt(long n) {
  FrameState state;
  state.SunAngle = static_cast<int>(n % 256);
  // The sea swings from 639 down to -1, up to 641 and back, a pixel a frame.
  constexpr long w = kFieldWidth;
  const long swing = n % (2 * w + 4);
  state.SeaX = static_cast<int>(swing <= w           ? w - 1 - swing
                                : swing <= 2 * w + 2 ? swing - w - 1
                                                     : w);
  // The jet crosses from the right edge until it is wholly off the left one.
  state.JetX =
      static_cast<int>(kFieldWidth - (n * 5) % (kFieldWidth + kPictureList[kJetPicture].Width));
  return state;
}

Scene::Scene(int depth) {
  surface_.Create(kFieldWidth, kFieldHeight, depth);
  images_.PrepareCopies(surface_);
  canvas_.Attach(&surface_);
  // The first text loads the font; the frames measured find it ready, as every frame but the
  // first banner does in the game.
  WriteBanner();
  canvas_.Release();
}

void Scene::WriteBanner() {
  canvas_.Brush.Style = bsClear;
  canvas_.Font.Color = clBlack;
  canvas_.Font.Size = 22;
  canvas_.TextOut(kBannerX, kBannerY, kBanner);
}

void Scene::ComposeFrame(const FrameState& state) {
  FillSurface(surface_, 0xFFFFFF);
  DrawPictureRotated(surface_, images_.PictureAt(kSunPicture), kSunX, kSunY, kSunWidth, kSunHeight,
                     0, 0.5, 0.5, state.SunAngle);
  DrawPicture(surface_, images_.PictureAt(kDesertPicture), 0, kDesertY, 0);
  const TPictureItem& sea = images_.PictureAt(kSeaPicture);
  DrawPicture(surface_, sea, state.SeaX - kFieldWidth, kSeaY, 0);
  DrawPicture(surface_, sea, state.SeaX, kSeaY, 0);
  const TPictureItem& hen = images_.PictureAt(kHenPicture);
  for (int x : kHenX) DrawPicture(surface_, hen, x, kGroundY, 0);
  DrawPicture(surface_, images_.PictureAt(kExplosionStage), kExplosionX, kExplosionY, 0);
  DrawPicture(surface_, images_.PictureAt(kBombPicture), kBombX, kBombY, 0);
  DrawPicture(surface_, images_.PictureAt(kJetPicture), state.JetX, kJetY, 0);
  WriteBanner();
  canvas_.Release();
}

}  // namespace vx::bench
