// Where the game draws and moves things on the play field, and the pictures' places in the
// sprite set: the one source for the game, the benchmarks' frames and autopilot, and the soak.
// The field's size is in display/geometry.h.
#pragma once

#include <cstdint>

#include "display/geometry.h"

namespace vx {

// Rows and places of what is drawn (top-left corners, except the sun's centre).
inline constexpr std::int32_t kIntroX = 130, kIntroY = 10;
inline constexpr std::int32_t kSunX = 90, kSunY = 70;  // centre of the turned sun
inline constexpr std::int32_t kSunWidth = 169, kSunHeight = 148;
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
inline constexpr std::int32_t kBombEndY = 460;  // a bomb below this row ends
inline constexpr std::int32_t kHitMargin = 76;  // the hit box reaches this far above a hen

// True when a bomb at (bombX, bombY) hits a hen whose picture is w x h at (henX, henY): the
// bomb's top-left point strictly inside the hen's box raised by kHitMargin.
constexpr bool BombHitsHen(std::int32_t bombX, std::int32_t bombY, std::int32_t henX,
                           std::int32_t henY, std::int32_t w, std::int32_t h) {
  return bombX > henX && bombX < henX + w && bombY > henY - kHitMargin && bombY < henY + h;
}

// The pictures' indices in the sprite set, in their binding order.
inline constexpr std::int32_t kSunPicture = 0;
inline constexpr std::int32_t kExplosionPictures[3] = {1, 2, 3};  // early, middle, late stage
inline constexpr std::int32_t kJetPicture = 4;
inline constexpr std::int32_t kHenPicture = 5;
inline constexpr std::int32_t kSeaPicture = 6;
inline constexpr std::int32_t kDesertPicture = 7;
inline constexpr std::int32_t kBombPicture = 8;
inline constexpr std::int32_t kIntroPicture = 9;

}  // namespace vx
