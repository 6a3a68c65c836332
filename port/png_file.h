// Frames as PNG files (8-bit RGB) through libpng: the screenshot key and the headless runner's
// --png write the same way. A compressed text chunk can carry the replay of the run up to the
// frame a file shows, so that the runner can make the picture again from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "display/surface.h"

namespace vx {

// The keyword of the zTXt chunk that holds a replay.
inline constexpr char kReplayPngKeyword[] = "vondrelix-replay";

struct RgbPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgb;  // rows top to bottom, three bytes a pixel
};

// The surface's top-left width x height pixels (the whole surface when either is 0); empty for
// an empty surface.
RgbPicture CopyRgb(const TSurface& surface, int width = 0, int height = 0);

// The picture as a PNG file's bytes, with text (unless empty) in a zTXt chunk named
// kReplayPngKeyword. False for an empty picture or when libpng fails.
bool EncodePng(const RgbPicture& picture, const std::string& text, std::vector<std::uint8_t>& png);

// Writes the surface's top-left width x height pixels (the whole surface when either is 0) to
// path, replacing what is there. False when the file cannot be written whole; then no file is
// left behind.
bool WritePng(const TSurface& surface, const std::filesystem::path& path, int width = 0,
              int height = 0, const std::string& text = {});

// A PNG file's pixels as 8-bit RGB, whatever its kind. Throws std::runtime_error with a one-line
// message to follow the file's name ("is not a PNG file") for a file that cannot be read, is no
// PNG, is broken, or is over 4096 pixels a side.
RgbPicture ReadPng(const std::filesystem::path& path);

// The text of the file's kReplayPngKeyword chunk. Throws std::runtime_error with a one-line
// message as ReadPng does, and for a PNG that carries none.
std::string ReadPngReplayText(const std::filesystem::path& path);

// Whether the file starts as a PNG does.
bool IsPngFile(const std::filesystem::path& path);

}  // namespace vx
