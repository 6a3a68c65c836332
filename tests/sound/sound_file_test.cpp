// The checks made on a sound file before a decoder reads it: its format from its first bytes,
// whatever its name, and the files refused before anything of them is read.
#include "sound/sound_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/engine.h"

namespace vx {
namespace {

// The length comes from the string, so zero bytes inside a head survive, provided the string was
// itself built with an explicit count.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(SoundFormatOf, TellsTheFormatFromTheFirstBytes) {
  struct Case {
    const char* what;
    std::string head;
    SoundFormat format;
  };
  // Pads short heads to 12 bytes: 4 frame bytes and z.substr(4) make 4 + 8, the Ogg case 6 + 6.
  // Their results then rest on the bytes, not on a short head.
  const std::string z(12, '\0');
  // The MPEG cases turn on the second byte: 0xfb, 0xf3 and 0xe3 carry layer bits 01 (layer III)
  // under three version codes, while 0xfd carries 10 (layer II).
  const Case cases[] = {
      {"RIFF WAVE header", std::string("RIFF\x24\x10\0\0WAVEfmt ", 16), SoundFormat::kWav},
      {"ID3 tag", std::string("ID3\x04\0\0\0\0\x01\x00\xff\xfb", 12), SoundFormat::kMp3},
      {"MPEG-1 layer III frame", std::string("\xff\xfb\x90\x64") + z.substr(4), SoundFormat::kMp3},
      {"MPEG-2 layer III frame", std::string("\xff\xf3\x48\xc4") + z.substr(4), SoundFormat::kMp3},
      {"MPEG-2.5 layer III frame", std::string("\xff\xe3\x18\xc4") + z.substr(4),
       SoundFormat::kMp3},
      {"MPEG layer II frame", std::string("\xff\xfd\x90\x64") + z.substr(4), SoundFormat::kUnknown},
      {"RIFF of another kind", std::string("RIFF\x24\x10\0\0AVI LIST", 16), SoundFormat::kUnknown},
      {"Ogg page", std::string("OggS\0\x02", 6) + z.substr(6), SoundFormat::kUnknown},
      {"zeros, as a sparse file reads", z, SoundFormat::kUnknown},
      {"RIFF WAVE cut to 11 bytes", std::string("RIFF\x24\x10\0\0WAV", 11), SoundFormat::kUnknown},
      {"nothing", "", SoundFormat::kUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SoundFormatOf(Bytes(c.head)), c.format);
  }
}

TEST(SoundHeadProblem, TooShortIsABadFileAndUnknownIsAFormatError) {
  EXPECT_EQ(SoundHeadProblem(Bytes(std::string("RIFF\x24\x10\0\0WAVEfmt ", 16))), kSoundErrNone);
  // Three bytes that begin like a tag still give the load error, so length is judged before
  // format; the 13-byte text below is long enough to reach the format error.
  EXPECT_EQ(SoundHeadProblem(Bytes("ID3")), kSoundErrFileLoad);
  EXPECT_EQ(SoundHeadProblem({}), kSoundErrFileLoad);
  EXPECT_EQ(SoundHeadProblem(Bytes("Hello, world!")), kSoundErrFormat);
}

TEST(SoundFileProblem, RefusesWhatIsNoPlainFileOrTooLargeBeforeReadingIt) {
  struct Case {
    const char* what;
    SoundFileFacts facts;
    std::uint64_t limit;
    std::int32_t code;
  };
  // The limit is inclusive: 64 << 20 = 67108864 passes, one byte more fails. An empty file passes
  // here and is left to SoundHeadProblem, which refuses an empty head. The folder's 4096 is under
  // the limit, so its refusal rests on the second flag. (4 << 30) + 12 cut to 32 bits would be 12
  // and would wrongly pass.
  const Case cases[] = {
      {"missing", {false, false, 0}, kMaxSampleFileBytes, kSoundErrFileNotFound},
      {"a folder", {true, false, 4096}, kMaxSampleFileBytes, kSoundErrFileLoad},
      {"empty", {true, true, 0}, kMaxSampleFileBytes, kSoundErrNone},
      {"the hit sound at its limit", {true, true, 64ull << 20}, kMaxSampleFileBytes, kSoundErrNone},
      {"the hit sound a byte past it",
       {true, true, (64ull << 20) + 1},
       kMaxSampleFileBytes,
       kSoundErrFileLoad},
      {"a 5 GB hit sound", {true, true, 5000000000ull}, kMaxSampleFileBytes, kSoundErrFileLoad},
      {"music of 100 MiB", {true, true, 100ull << 20}, kMaxStreamFileBytes, kSoundErrNone},
      {"music a byte past its limit",
       {true, true, (256ull << 20) + 1},
       kMaxStreamFileBytes,
       kSoundErrFileLoad},
      {"music past 4 GiB", {true, true, (4ull << 30) + 12}, kMaxStreamFileBytes, kSoundErrFileLoad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SoundFileProblem(c.facts, c.limit), c.code);
  }
}

}  // namespace
}  // namespace vx
