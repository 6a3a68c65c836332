// The checks made on a sound file before a decoder reads it.
#include "sound/sound_file.h"

#include <cstring>

#include "sound/engine.h"

namespace vx {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

// An MPEG audio frame header of layer III: the 11 sync bits, then the layer bits 01 (the rule
// SDL_mixer's own detection uses).
bool IsMpegFrameHeader(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE6) == 0xE2;
}

}  // namespace

SoundFormat SoundFormatOf(std::span<const std::uint8_t> head) {
  if (head.size() < kSoundHeadBytes) return SoundFormat::kUnknown;
  if (StartsWith(head, 0, "RIFF") && StartsWith(head, 8, "WAVE")) return SoundFormat::kWav;
  if (StartsWith(head, 0, "ID3") || IsMpegFrameHeader(head)) return SoundFormat::kMp3;
  return SoundFormat::kUnknown;
}

std::int32_t SoundFileProblem(const SoundFileFacts& facts, std::uint64_t max_bytes) {
  if (!facts.Exists) return kSoundErrFileNotFound;
  if (!facts.Regular || facts.Size > max_bytes) return kSoundErrFileLoad;
  return kSoundErrNone;
}

std::int32_t SoundHeadProblem(std::span<const std::uint8_t> head) {
  if (head.size() < kSoundHeadBytes) return kSoundErrFileLoad;
  return SoundFormatOf(head) == SoundFormat::kUnknown ? kSoundErrFormat : kSoundErrNone;
}

}  // namespace vx
