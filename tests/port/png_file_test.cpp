// PNG files through libpng: the pixels and the replay's text come back exactly, and files that
// are no PNG, or a broken one, are a one-line error, never a crash.
#include "port/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "port/screenshot.h"
#include "tests/scratch_dir.h"

// stb_image, a decoder that is not the writer's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace vx {
namespace {

namespace fs = std::filesystem;

TSurface Pattern(int depth, int height = 480) {
  TSurface frame;
  frame.Create(640, height, depth);
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      frame.SetPixel(
          x, y,
          frame.MapColor(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3),
                         static_cast<std::uint8_t>(x ^ y)));
  return frame;
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ErrorOf(const fs::path& path) {
  try {
    ReadPngReplayText(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(read)";
}

TEST(PngText, TheReplayAndThePixelsComeBackExactly) {
  ScratchDir dir;
  // A replay as long as a file may hold, and a short one.
  std::string longText;
  while (longText.size() < (4u << 20) - 100)
    longText += std::to_string(longText.size()) + " left\n";
  for (const std::string& text : {std::string("vondrelix-replay 1\nend\n"), longText}) {
    for (int depth : {16, 24}) {
      const TSurface frame = Pattern(depth);
      const fs::path path = dir.path() / "shot.png";
      ASSERT_TRUE(WritePng(frame, path, 640, 480, text));
      EXPECT_TRUE(IsPngFile(path));
      EXPECT_EQ(ReadPngReplayText(path), text);
      const RgbPicture read = ReadPng(path);
      EXPECT_TRUE(read.Rgb == CopyRgb(frame).Rgb) << depth;
      // Compressed: the long text takes a quarter of its length at most.
      if (text.size() > 1000) {
        EXPECT_LT(fs::file_size(path), text.size() / 4);
      }
    }
  }
  const fs::path plain = dir.path() / "plain.png";
  ASSERT_TRUE(WritePng(Pattern(24), plain));
  EXPECT_EQ(ErrorOf(plain), "carries no replay");
  // The same picture and text make the same bytes: the runner's frames are compared so.
  ASSERT_TRUE(WritePng(Pattern(24), dir.path() / "again.png"));
  EXPECT_EQ(Bytes(plain), Bytes(dir.path() / "again.png"));
}

TEST(PngText, FilesThatAreNoPngOrABrokenOneAreAOneLineError) {
  ScratchDir dir;
  const fs::path good = dir.path() / "good.png";
  ASSERT_TRUE(WritePng(Pattern(24), good, 0, 0, "vondrelix-replay 1\nend\n"));
  const std::string png = Bytes(good);
  // An IHDR of 100000 x 100000 pixels, its CRC right: refused before any pixel is made.
  const std::string huge =
      std::string("\x89PNG\r\n\x1a\n", 8) +
      std::string("\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x02\0\0\0", 21) +
      std::string("\x27\x30\x9c\x9f", 4);
  std::string flipped = png;
  flipped[20] = static_cast<char>(flipped[20] ^ 0x55);  // inside the IHDR: its CRC fails
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"empty.png", "", "is not a PNG file"},
      {"text.png", "vondrelix-replay 1\nend\n", "is not a PNG file"},
      {"signature.png", png.substr(0, 8), "is a broken PNG file: the file is cut short"},
      {"in-text.png", png.substr(0, 60), "is a broken PNG file: the file is cut short"},
      // The text comes before the pixels: a file cut among them still gives it whole (the
      // runner needs no more), while its pixels are an error.
      {"half.png", png.substr(0, png.size() / 2), "(read)"},
      {"flipped.png", flipped, "is a broken PNG file: IHDR: CRC error"},
      {"huge.png", huge, "is a broken PNG file: Invalid IHDR data"},
  };
  for (const Case& c : cases) {
    const fs::path path = dir.path() / c.name;
    Put(path, c.bytes);
    const std::string error = ErrorOf(path);
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_THROW(ReadPng(path), std::runtime_error) << c.name;
  }
  EXPECT_EQ(ErrorOf(dir.path() / "missing.png"), "cannot be read");
  // Every cut of the file: an error or the replay, nothing else.
  for (std::size_t cut = 0; cut < png.size(); cut += 97) {
    Put(dir.path() / "cut.png", png.substr(0, cut));
    const std::string error = ErrorOf(dir.path() / "cut.png");
    EXPECT_TRUE(error == "(read)" || error.starts_with("is ")) << cut << ": " << error;
  }
}

TEST(PngText, AFileThatCannotBeWrittenIsAFailure) {
  ScratchDir dir;
  EXPECT_FALSE(WritePng(Pattern(24), dir.path() / "no" / "such" / "folder.png", 0, 0, "x"));
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(EncodePng(RgbPicture{}, "", bytes));
  EXPECT_FALSE(EncodePng(RgbPicture{2, 2, {1, 2, 3}}, "", bytes));  // fewer bytes than pixels
  EXPECT_TRUE(bytes.empty());
}

// The frame as a decoder other than the writer reads it: every pixel as the surface has it.
TEST(PngFile, TheFramesPixelsComeBackExactly) {
  ScratchDir dir;
  for (int depth : {16, 24}) {
    // A row more than the picture: only the frame's 640 x 480 are written.
    const TSurface frame = Pattern(depth, 481);
    const auto path = dir.path() / ("frame" + std::to_string(depth) + ".png");
    ASSERT_TRUE(WritePng(frame, path, 640, 480));
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 3;
        const std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (p[1] << 8) | p[2];
        differing += rgb != frame.GetRGB(x, y);
      }
    }
    stbi_image_free(pixels);
    EXPECT_EQ(differing, 0) << depth << "-bit";
  }
}

TEST(PngFile, AFileThatCannotBeWrittenIsAFailure) {
  ScratchDir dir;
  TSurface frame;
  frame.Create(640, 480, 24);
  EXPECT_FALSE(WritePng(frame, dir.path() / "no" / "such" / "folder.png"));
  EXPECT_TRUE(SaveScreenshot(frame, {}).empty());
  TSurface empty;
  EXPECT_FALSE(WritePng(empty, dir.path() / "empty.png"));
}

}  // namespace
}  // namespace vx
