// A minimal PNG encoder over zlib: one IHDR, one IDAT, one IEND.
#include "tools/png_writer.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace vx {

namespace {

// Encodes a surface as a PNG in memory, then writes it to disk in one go. WritePng lays the pixels
// out as rows, packs them with zlib and wraps header, data and end mark with PutChunk, which
// relies on PutU32 for its length and checksum. The output file is opened only after compression
// has succeeded, so a failure there leaves an existing file untouched.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
  // Highest byte first, as PNG requires: 0x01020304 goes out as 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(v >> shift));
}

void PutChunk(std::vector<unsigned char>& out, const char* type,
              const std::vector<unsigned char>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so it starts here, after the length
  // field.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePng(const TSurface& surface, const std::string& path) {
  const int w = surface.Width(), h = surface.Height();
  std::vector<unsigned char> raw;
  // One filter byte plus three bytes a pixel: a row 640 wide takes 1921 bytes.
  raw.reserve(static_cast<std::size_t>(h) * (1 + 3 * w));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const std::uint32_t rgb = surface.GetRGB(x, y);
      raw.push_back(static_cast<unsigned char>(rgb >> 16));
      raw.push_back(static_cast<unsigned char>(rgb >> 8));
      raw.push_back(static_cast<unsigned char>(rgb));
    }
  }
  // The worst-case size; compress2 replaces it with the real one, and the resize below cuts the
  // unused tail, which would otherwise be counted in the IDAT length.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
      Z_OK) {
    return false;
  }
  packed.resize(packedSize);

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  PutU32(header, static_cast<std::uint32_t>(w));
  PutU32(header, static_cast<std::uint32_t>(h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  if (!file) return false;
  return std::fwrite(png.data(), 1, png.size(), file.get()) == png.size();
}

}  // namespace vx
