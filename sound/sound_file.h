// What the sound engine checks of a sound file before any decoder sees it: that it is a file,
// that its size is one a sound of the game can have, and its format, told by its first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vx {

// The formats the engine plays. A file's name says nothing about its format: a WAV named
// "loopall.mp3" is a WAV.
enum class SoundFormat { kUnknown, kWav, kMp3 };

// The first bytes SoundFormatOf looks at.
inline constexpr std::size_t kSoundHeadBytes = 12;

// The format of a file beginning with head: a RIFF WAVE header, or an MP3 (an ID3 tag or an
// MPEG audio frame header). kUnknown when head is shorter than kSoundHeadBytes.
SoundFormat SoundFormatOf(std::span<const std::uint8_t> head);

// The largest files the engine reads. The hit sound is decoded whole into memory. The music is
// streamed, but a WAV reader keeps whole any chunk its header names, as long as the file allows.
inline constexpr std::uint64_t kMaxSampleFileBytes = 64ull << 20;
inline constexpr std::uint64_t kMaxStreamFileBytes = 256ull << 20;

// What is known of a file before anything of it is read.
struct SoundFileFacts {
  bool Exists = false;
  bool Regular = false;  // a plain file: not a folder, a pipe or a device
  std::uint64_t Size = 0;
};

// The engine's error code for a file with these facts (kSoundErrNone when it may be read): not
// found, or a bad file when it is no plain file or larger than max_bytes.
std::int32_t SoundFileProblem(const SoundFileFacts& facts, std::uint64_t max_bytes);

// The engine's error code for a file beginning with head: kSoundErrNone for a format it plays,
// a bad file when it is too short to have a header, else an unknown format.
std::int32_t SoundHeadProblem(std::span<const std::uint8_t> head);

}  // namespace vx
