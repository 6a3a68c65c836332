/*
 * Defines the picture table and the icon with every field zero or null.
 */
#include "assets/embedded.h"
namespace vx::assets {
const EmbeddedFile kPictures[10] = {};
const EmbeddedFile kIcon = {};
}  // namespace vx::assets
