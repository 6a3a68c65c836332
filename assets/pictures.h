// The sprite set's ten pictures, listed once in their binding order (the explosion stages and
// the hen are fetched by index): the list makes the indices, the names and sizes, and the order
// in which assets/CMakeLists.txt embeds the files assets/pictures/NAME.bmp.
#pragma once

#include <cstdint>

namespace vx {

// PICTURE(Id, name, width, height): the index is kIdPicture, the name is looked up ignoring case.
// assets/CMakeLists.txt reads the names from the lines below: keep one picture to a line.
#define VX_PICTURES(PICTURE)                                         \
  PICTURE(Sun, sun, 169, 148)          /* turned about its centre */ \
  PICTURE(Explosion1, buum1, 161, 274) /* explosion: early stage */  \
  PICTURE(Explosion2, buum2, 161, 274) /* middle stage */            \
  PICTURE(Explosion3, buum3, 161, 274) /* late stage */              \
  PICTURE(Jet, jet, 221, 118)                                        \
  PICTURE(Hen, slepka, 91, 96)                                       \
  PICTURE(Sea, more, 640, 40)     /* drawn twice, a field apart */   \
  PICTURE(Desert, poust, 640, 83) /* reaches the field's last row */ \
  PICTURE(Bomb, bomba, 55, 77)                                       \
  PICTURE(Intro, uvod, 366, 435)

#define VX_PICTURE_INDEX(id, name, width, height) k##id##Picture,
enum PictureIndex : std::int32_t { VX_PICTURES(VX_PICTURE_INDEX) kPictureCount };
#undef VX_PICTURE_INDEX

struct PictureInfo {
  const char* Name;
  std::int32_t Width, Height;
};

#define VX_PICTURE_INFO(id, name, width, height) {#name, width, height},
inline constexpr PictureInfo kPictureList[kPictureCount] = {VX_PICTURES(VX_PICTURE_INFO)};
#undef VX_PICTURE_INFO

}  // namespace vx
