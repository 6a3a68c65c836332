// The frame's pixels as RGB rows through libpng, whose bytes go through a stream of ours (so a
// Windows path of any letters opens). libpng reports its errors by longjmp: the functions that
// call it set the jump and keep nothing with a destructor of their own between.
#include "port/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "port/replay.h"

namespace vx {
namespace {

// Well past any frame of the game: a file claiming more is refused before its pixels are read.
constexpr png_uint_32 kMaxSide = 4096;

// Belongs to the function that calls Encode or Decode, outside the jump, so the message is still
// there after the longjmp. Text past 199 characters is cut.
struct Failure {
  char message[200] = "";
};

// libpng requires that an error handler does not return. The jump lands in the setjmp of Encode or
// Decode, which then returns false.
void OnError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

// Given so that libpng does not fall back on its own handler, which prints to stderr.
void OnWarning(png_structp, png_const_charp) {}

void ToBytes(png_structp png, png_bytep data, std::size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// The bytes are already in the vector. A null here would make libpng use its default flush, which
// takes the io pointer for a FILE*.
void NoFlush(png_structp) {}

bool Encode(png_structp png, png_infop info, const RgbPicture* picture, const std::string* text,
            std::vector<std::uint8_t>* out) {
  // Comes before the first libpng call in here: an error in a later one returns to this line with
  // a nonzero value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, &ToBytes, &NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture->Width),
               static_cast<png_uint_32>(picture->Height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // png_text has no const members, hence the casts. png_set_text copies key and text into info, so
  // neither has to outlive that call.
  png_text chunk{};
  chunk.compression = PNG_TEXT_COMPRESSION_zTXt;
  chunk.key = const_cast<png_charp>(kReplayPngKeyword);
  chunk.text = const_cast<png_charp>(text->c_str());
  chunk.text_length = text->size();
  // Before the pixels, so that a reader finds it without decoding them.
  if (!text->empty()) png_set_text(png, info, &chunk, 1);
  png_write_info(png, info);
  // 640 pixels make rows of 1920 bytes. EncodePng has checked that Rgb holds exactly Height such
  // rows, so the pointers below stay inside it.
  const std::size_t stride = static_cast<std::size_t>(picture->Width) * 3;
  for (int y = 0; y < picture->Height; ++y)
    png_write_row(png, const_cast<png_bytep>(picture->Rgb.data() + stride * y));
  png_write_end(png, info);
  return true;
}

// Holds what Decode fills, owned by the callers of Read: the vectors and strings sit here, not in
// Decode, because a longjmp would skip their destructors.
struct Reading {
  std::istream* In = nullptr;
  bool WantPixels = false;
  RgbPicture Picture;
  std::vector<png_bytep> Rows;
  std::vector<std::uint8_t> Scratch;  // one row, when only the text is wanted
  bool HasText = false;
  std::string Text;
};

// libpng expects exactly size bytes. A short read therefore goes to png_error, which does not
// return.
void FromStream(png_structp png, png_bytep data, std::size_t size) {
  auto* in = static_cast<std::istream*>(png_get_io_ptr(png));
  if (!in->read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size)))
    png_error(png, in->bad() ? "the file could not be read" : "the file is cut short");
}

// Called before and after the pixels, as PNG allows text chunks on either side. The first chunk
// with the keyword wins, so the second call cannot overwrite what the first found.
void TakeText(png_structp png, png_infop info, Reading* reading) {
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < count && !reading->HasText; ++i) {
    if (std::string_view(texts[i].key) == kReplayPngKeyword) {
      reading->HasText = true;
      reading->Text.assign(texts[i].text, texts[i].text_length);
    }
  }
}

bool Decode(png_structp png, png_infop info, Reading* reading) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, reading->In, &FromStream);
  // Has to precede png_read_info, which checks the header's width and height against these limits.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  // The replay's text, and a little room: a chunk that inflates past it is dropped.
  png_set_chunk_malloc_max(png, kMaxReplayBytes + 65536);
  png_read_info(png, info);
  TakeText(png, info, reading);
  // Encode puts the text ahead of the pixels, so for such a file the reading ends here and damage
  // further on goes unnoticed.
  if (reading->HasText && !reading->WantPixels) return true;
  // These four bring each kind of PNG to three bytes a pixel: palette and low-bit gray are widened
  // to 8 bits, 16 bits cut to 8, alpha dropped, gray spread over RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  // Must be asked for before png_read_update_info. The result is 7 for an interlaced file and 1
  // for any other.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const std::size_t stride = png_get_rowbytes(png, info);
  if (stride != static_cast<std::size_t>(width) * 3) png_error(png, "an unexpected pixel layout");
  if (reading->WantPixels) {
    reading->Picture.Width = static_cast<int>(width);
    reading->Picture.Height = static_cast<int>(height);
    reading->Picture.Rgb.assign(stride * height, 0);
    reading->Rows.resize(height);
    // The row pointers point into Rgb, so it must not be resized between here and png_read_image.
    for (png_uint_32 y = 0; y < height; ++y)
      reading->Rows[y] = reading->Picture.Rgb.data() + stride * y;
    png_read_image(png, reading->Rows.data());
  } else {
    // The text may still follow the pixels, and libpng gets there only by reading the rows. They
    // are decoded over one another in one buffer, once for each pass.
    reading->Scratch.assign(stride, 0);
    for (int pass = 0; pass < passes; ++pass)
      for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, reading->Scratch.data(), nullptr);
  }
  png_read_end(png, info);
  TakeText(png, info, reading);
  return true;
}

// Throws only outside Decode, where no jump can cross a C++ object. On return, reading.In points
// to a stream that is gone.
void Read(const std::filesystem::path& path, Reading& reading) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot be read");
  png_byte signature[8] = {};
  if (!in.read(reinterpret_cast<char*>(signature), sizeof signature) ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    throw std::runtime_error("is not a PNG file");
  }
  reading.In = &in;
  Failure failure;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, &OnError, &OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool read = false;
  if (info != nullptr) {
    // The signature was consumed above. Without this call libpng would look for it again in the
    // bytes that follow.
    png_set_sig_bytes(png, sizeof signature);
    read = Decode(png, info, &reading);
  }
  // Runs on success and failure alike, before the throw, and accepts null pointers when creation
  // failed.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!read) throw std::runtime_error(std::string("is a broken PNG file: ") + failure.message);
}

}  // namespace

RgbPicture CopyRgb(const TSurface& surface, int width, int height) {
  // Each side is settled on its own: 0 or less takes the surface's full side, and 800 asked of a
  // 640-wide surface gives 640.
  const int w = width > 0 ? std::min(width, surface.Width()) : surface.Width();
  const int h = height > 0 ? std::min(height, surface.Height()) : surface.Height();
  RgbPicture picture;
  if (w <= 0 || h <= 0) return picture;
  picture.Width = w;
  picture.Height = h;
  picture.Rgb.resize(static_cast<std::size_t>(w) * h * 3);
  std::uint8_t* out = picture.Rgb.data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Red is in bits 16 to 23: 0x102030 is stored as the bytes 0x10, 0x20, 0x30.
      const std::uint32_t c = surface.GetRGB(x, y);
      *out++ = static_cast<std::uint8_t>(c >> 16);
      *out++ = static_cast<std::uint8_t>(c >> 8);
      *out++ = static_cast<std::uint8_t>(c);
    }
  }
  return picture;
}

bool EncodePng(const RgbPicture& picture, const std::string& text, std::vector<std::uint8_t>& png) {
  png.clear();
  if (picture.Width <= 0 || picture.Height <= 0 ||
      picture.Rgb.size() != static_cast<std::size_t>(picture.Width) * picture.Height * 3) {
    return false;
  }
  Failure failure;
  png_structp writer =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, &OnError, &OnWarning);
  png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
  const bool encoded = info != nullptr && Encode(writer, info, &picture, &text, &png);
  png_destroy_write_struct(&writer, &info);
  // Encode may have stored part of a file before it failed, and the caller must not see that part.
  if (!encoded) png.clear();
  return encoded;
}

bool WritePng(const TSurface& surface, const std::filesystem::path& path, int width, int height,
              const std::string& text) {
  std::vector<std::uint8_t> png;
  // The whole file is built in memory first, so a failed encoding leaves an existing file at path
  // untouched.
  if (!EncodePng(CopyRgb(surface, width, height), text, png)) return false;
  bool written = false;
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closed before the state is tested: buffered bytes may be written only now, and a full disk
    // shows up here.
    file.close();
    written = static_cast<bool>(file);
  }
  // A file cut short by a full disk is no picture: none is left instead.
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return written;
}

RgbPicture ReadPng(const std::filesystem::path& path) {
  Reading reading;
  reading.WantPixels = true;
  Read(path, reading);
  return std::move(reading.Picture);
}

std::string ReadPngReplayText(const std::filesystem::path& path) {
  Reading reading;
  Read(path, reading);
  // Tests the flag, not the text: a chunk with the keyword but empty text still counts as present.
  if (!reading.HasText) throw std::runtime_error("carries no replay");
  return std::move(reading.Text);
}

bool IsPngFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  png_byte signature[8] = {};
  // A file that cannot be opened or has fewer than eight bytes fails the read and gives false.
  return in.read(reinterpret_cast<char*>(signature), sizeof signature) &&
         png_sig_cmp(signature, 0, sizeof signature) == 0;
}

}  // namespace vx
