// Where the game draws and moves things on the play field: the one source for the game, the
// benchmarks' frames and autopilot, and the soak. The field's size is in display/geometry.h, the
// pictures' indices and sizes in assets/pictures.h.
#pragma once

#include <cstdint>

#include "assets/pictures.h"
#include "display/geometry.h"

namespace vx {

// Rows and places of what is drawn (top-left corners, except the sun's centre).
inline constexpr std::int32_t kIntroX = 130, kIntroY = 10;
inline constexpr std::int32_t kSunX = 90, kSunY = 70;  // centre of the turned sun
inline constexpr std::int32_t kSunWidth = kPictureList[kSunPicture].Width;  // drawn at its size
inline constexpr std::int32_t kSunHeight = kPictureList[kSunPicture].Height;
inline constexpr std::int32_t kSeaY = 250;
inline constexpr std::int32_t kDesertY = 397;
inline constexpr std::int32_t kGroundY = 360;  // the hens' top row
inline constexpr std::int32_t kJetY = 10;
inline constexpr std::int32_t kExplosionY = 190;
inline constexpr std::int32_t kBannerX = 240, kBannerY = 220;

// The jet, the bomb and the hit box.
inline constexpr std::int32_t kJetSpeed = 5;
inline constexpr std::int32_t kBombReleaseY = 60;  // the bomb's top row when let go
inline constexpr std::int32_t kBombSpeed = 5;
inline constexpr std::int32_t kBombEndY = 460;        // a bomb below this row ends
inline constexpr std::int32_t kHitMargin = 76;        // the hit box reaches this far above a hen
inline constexpr std::int32_t kExplosionFrames = 22;  // a hit's explosion lasts this long

// True when a bomb at (bombX, bombY) hits a hen whose picture is w x h at (henX, henY): the
// bomb's top-left point strictly inside the hen's box raised by kHitMargin.
constexpr bool BombHitsHen(std::int32_t bombX, std::int32_t bombY, std::int32_t henX,
                           std::int32_t henY, std::int32_t w, std::int32_t h) {
  return bombX > henX && bombX < henX + w && bombY > henY - kHitMargin && bombY < henY + h;
}

// The explosion's stages, early to late.
inline constexpr std::int32_t kExplosionPictures[3] = {kExplosion1Picture, kExplosion2Picture,
                                                       kExplosion3Picture};

}  // namespace vx
