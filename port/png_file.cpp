// The frame's pixels as RGB rows, handed to stb_image_write, whose bytes go to a stream (so a
// Windows path of any letters opens).
#include "port/png_file.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "stb_image_write.h"

namespace vx {
namespace {

void ToStream(void* context, void* data, int size) {
  static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
}

}  // namespace

bool WritePng(const TSurface& surface, const std::filesystem::path& path, int width, int height) {
  const int w = width > 0 ? std::min(width, surface.Width()) : surface.Width();
  const int h = height > 0 ? std::min(height, surface.Height()) : surface.Height();
  if (w <= 0 || h <= 0) return false;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  unsigned char* out = rgb.data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = surface.GetRGB(x, y);
      *out++ = static_cast<unsigned char>(c >> 16);
      *out++ = static_cast<unsigned char>(c >> 8);
      *out++ = static_cast<unsigned char>(c);
    }
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  if (stbi_write_png_to_func(&ToStream, &file, w, h, 3, rgb.data(), w * 3) == 0) return false;
  file.close();
  return static_cast<bool>(file);
}

}  // namespace vx
