// The sound engine over SDL2_mixer.
#include "platform/sdl_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/sdl_ptrs.h"
#include "sound/output_device.h"
#include "sound/sound_file.h"
#include "sound/sound_files.h"

namespace vx {
namespace {

constexpr int kChunkFrames = 1024;  // about 23 ms at 44100 Hz: a hit is heard at once
constexpr std::int32_t kMaxChannels = 1024;

// A sound file opened for a decoder, with the format its first bytes give; or no file, and the
// engine's error code.
struct OpenedFile {
  SDL_RWops* File = nullptr;
  SoundFormat Format = SoundFormat::kUnknown;
  std::int32_t Error = kSoundErrNone;
};

// Opens the file once it has passed the checks made before reading: a plain file (SDL_mixer says
// nothing useful about a missing one, and a folder or a pipe must not reach its reader at all),
// no larger than max_bytes (its size is asked of the open file, not read), and beginning as a
// format we play.
OpenedFile OpenSoundFile(const char* name, std::uint64_t max_bytes) {
  OpenedFile opened;
  std::error_code ec;
  // The name is UTF-8: a path made from it as a plain char string would read it in the local
  // code page on Windows, and a folder such as "Vondřelix" would not be found.
  const auto status = std::filesystem::status(PathFromUtf8(name), ec);
  SoundFileFacts facts;
  facts.Exists = std::filesystem::exists(status);
  facts.Regular = std::filesystem::is_regular_file(status);
  opened.Error = SoundFileProblem(facts, max_bytes);
  if (opened.Error != kSoundErrNone) return opened;
  opened.File = SDL_RWFromFile(name, "rb");
  const Sint64 size = opened.File != nullptr ? SDL_RWsize(opened.File) : -1;
  facts.Size = size < 0 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(size);
  opened.Error = SoundFileProblem(facts, max_bytes);
  if (opened.Error == kSoundErrNone) {
    std::uint8_t head[kSoundHeadBytes];
    const std::size_t got = SDL_RWread(opened.File, head, 1, sizeof head);
    opened.Error = SoundHeadProblem({head, got});
    opened.Format = SoundFormatOf({head, got});
  }
  if (opened.Error == kSoundErrNone && SDL_RWseek(opened.File, 0, RW_SEEK_SET) != 0) {
    opened.Error = kSoundErrFileLoad;
  }
  if (opened.Error != kSoundErrNone && opened.File != nullptr) {
    SDL_RWclose(opened.File);
    opened.File = nullptr;
  }
  return opened;
}

bool Contains(const char* text, const char* part) {
  return std::strstr(text, part) != nullptr;
}

// Sorts SDL_mixer's load message into our codes: a format it does not know, memory, or else a
// file it could not read.
std::int32_t LoadErrorCode(const char* message) {
  if (Contains(message, "Out of memory")) return kSoundErrMemory;
  if (Contains(message, "Unrecognized") || Contains(message, "Unknown") ||
      Contains(message, "nsupported")) {
    return kSoundErrFormat;
  }
  return kSoundErrFileLoad;
}

}  // namespace

// The open output: the audio subsystem, the decoders and the device, closed in reverse order.
struct SdlSoundEngine::Output {
  bool subsystem = false;
  bool decoders = false;
  bool device = false;
  ~Output() {
    if (device) {
      Mix_HaltChannel(-1);
      Mix_HaltMusic();
      Mix_CloseAudio();
    }
    if (decoders) Mix_Quit();
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

struct SdlSoundEngine::Stream final : SoundStream {
  MusicPtr music;
  bool loop = false;
};

struct SdlSoundEngine::Sample final : SoundSample {
  ChunkPtr chunk;
  bool loop = false;
};

std::vector<std::string> ListOutputDevices() {
  std::vector<std::string> names;
  const int count = SDL_GetNumAudioDevices(0);  // -1 when the driver cannot list them
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    names.emplace_back(name != nullptr ? name : "");
  }
  return names;
}

SdlSoundEngine::SdlSoundEngine() = default;
SdlSoundEngine::~SdlSoundEngine() {
  Close();
}

bool SdlSoundEngine::Fail(std::int32_t code) {
  error_ = code;
  return false;
}
bool SdlSoundEngine::CheckStarted() {
  return output_ ? true : Fail(kSoundErrUninitialized);
}
bool SdlSoundEngine::CheckNotStarted() {
  return output_ ? Fail(kSoundErrBusy) : true;
}

bool SdlSoundEngine::CheckLoadArgs(const char* name, std::int32_t mem_length) {
  if (!CheckStarted()) return false;
  if (name == nullptr || mem_length != 0) return Fail(kSoundErrInvalidParam);
  return true;
}

SdlSoundEngine::Stream* SdlSoundEngine::FindStream(SoundStream* stream) const {
  for (const auto& owned : streams_) {
    if (owned.get() == stream) return owned.get();
  }
  return nullptr;
}

SdlSoundEngine::Sample* SdlSoundEngine::FindSample(SoundSample* sample) const {
  for (const auto& owned : samples_) {
    if (owned.get() == sample) return owned.get();
  }
  return nullptr;
}

float SdlSoundEngine::GetVersion() {
  return kSoundEngineVersion;
}

bool SdlSoundEngine::SetOutput(std::int32_t) {
  return CheckNotStarted();
}
bool SdlSoundEngine::SetMixer(std::int32_t) {
  return CheckNotStarted();
}

bool SdlSoundEngine::SetDriver(std::int32_t driver) {
  if (!CheckNotStarted()) return false;
  driver_ = driver;
  return true;
}

bool SdlSoundEngine::Init(std::int32_t mix_rate, std::int32_t max_channels, std::uint32_t flags) {
  if (!CheckNotStarted()) return false;
  if (mix_rate <= 0 || max_channels <= 0 || max_channels > kMaxChannels || flags != 0) {
    return Fail(kSoundErrInvalidParam);
  }
  auto output = std::make_unique<Output>();
  output->subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  no_output_ = !output->subsystem;
  if (!output->subsystem) return Fail(kSoundErrInit);
  // Without MP3 support the music fails to open later, with a format error of its own.
  output->decoders = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;

  const std::vector<std::string> devices = ListOutputDevices();
  device_name_ = ChooseOutputDevice(driver_, devices).value_or(std::string());
  const char* device = device_name_.empty() ? nullptr : device_name_.c_str();
  output->device = Mix_OpenAudioDevice(mix_rate, AUDIO_S16SYS, 2, kChunkFrames, device, 0) == 0;
  no_output_ = !output->device;
  if (!output->device) return Fail(kSoundErrInit);
  if (Mix_AllocateChannels(max_channels) != max_channels) return Fail(kSoundErrMemory);

  channels_ = max_channels;
  output_ = std::move(output);
  ApplyComforts();
  return true;
}

void SdlSoundEngine::SetPaused(bool paused) {
  paused_ = paused;
  ApplyComforts();
}

void SdlSoundEngine::SetVolumes(int musicTenths, int effectsTenths) {
  musicTenths_ = std::clamp(musicTenths, 0, 10);
  effectsTenths_ = std::clamp(effectsTenths, 0, 10);
  ApplyComforts();
}

void SdlSoundEngine::ApplyComforts() {
  if (!output_) return;
  Mix_VolumeMusic(musicTenths_ * MIX_MAX_VOLUME / 10);
  Mix_Volume(-1, effectsTenths_ * MIX_MAX_VOLUME / 10);
  if (paused_) {
    Mix_PauseMusic();
    Mix_Pause(-1);
  } else {
    Mix_ResumeMusic();
    Mix_Resume(-1);
  }
}

std::string SdlSoundEngine::MixerState() const {
  if (!output_) return "no output";
  // The effects count as paused when every sound playing on them is (and later ones wait).
  const int playing = Mix_Playing(-1), held = Mix_Paused(-1);
  const bool effectsPaused = paused_ ? held == playing : held > 0;
  return "music paused=" + std::to_string(Mix_PausedMusic()) +
         " volume=" + std::to_string(Mix_VolumeMusic(-1)) +
         ", effects paused=" + std::to_string(effectsPaused ? 1 : 0) +
         " volume=" + std::to_string(Mix_Volume(-1, -1));
}

SoundStream* SdlSoundEngine::StreamOpenFile(const char* name, std::uint32_t mode,
                                            std::int32_t mem_length) {
  if (!CheckLoadArgs(name, mem_length)) return nullptr;
  const OpenedFile opened = OpenSoundFile(name, kMaxStreamFileBytes);
  if (opened.File == nullptr) {
    Fail(opened.Error);
    return nullptr;
  }
  auto stream = std::make_unique<Stream>();
  // The decoder is the one of the format the file begins with, whatever its name says; the
  // music takes the file over, and closes it on failure too.
  const Mix_MusicType type = opened.Format == SoundFormat::kWav ? MUS_WAV : MUS_MP3;
  stream->music.reset(Mix_LoadMUSType_RW(opened.File, type, 1));
  if (!stream->music) {
    Fail(LoadErrorCode(Mix_GetError()));
    return nullptr;
  }
  stream->loop = (mode & kSoundModeLoop) != 0;
  streams_.push_back(std::move(stream));
  return streams_.back().get();
}

SoundSample* SdlSoundEngine::SampleLoad(std::int32_t slot, const char* name, std::uint32_t mode,
                                        std::int32_t mem_length) {
  if (!CheckLoadArgs(name, mem_length)) return nullptr;
  if (slot != kSoundFreeSlot) {
    Fail(kSoundErrInvalidParam);
    return nullptr;
  }
  const OpenedFile opened = OpenSoundFile(name, kMaxSampleFileBytes);
  if (opened.File == nullptr) {
    Fail(opened.Error);
    return nullptr;
  }
  auto sample = std::make_unique<Sample>();
  // SDL_mixer picks the WAV or the MP3 reader from the first bytes too; it closes the file.
  sample->chunk.reset(Mix_LoadWAV_RW(opened.File, 1));
  if (!sample->chunk) {
    Fail(LoadErrorCode(Mix_GetError()));
    return nullptr;
  }
  sample->loop = (mode & kSoundModeLoop) != 0;
  samples_.push_back(std::move(sample));
  return samples_.back().get();
}

std::int32_t SdlSoundEngine::StreamPlay(std::int32_t channel, SoundStream* stream) {
  if (!CheckStarted()) return -1;
  Stream* owned = FindStream(stream);
  if (owned == nullptr || (channel != kSoundFreeSlot && channel != channels_)) {
    Fail(kSoundErrInvalidParam);
    return -1;
  }
  if (Mix_PlayMusic(owned->music.get(), owned->loop ? -1 : 1) != 0) {
    Fail(kSoundErrPlay);
    return -1;
  }
  return channels_;
}

std::int32_t SdlSoundEngine::PlaySound(std::int32_t channel, SoundSample* sample) {
  if (!CheckStarted()) return -1;
  Sample* owned = FindSample(sample);
  if (owned == nullptr || channel < kSoundFreeSlot || channel >= channels_) {
    Fail(kSoundErrInvalidParam);
    return -1;
  }
  const int played = Mix_PlayChannel(channel, owned->chunk.get(), owned->loop ? -1 : 0);
  if (played < 0) {
    Fail(channel == kSoundFreeSlot ? kSoundErrChannelAlloc : kSoundErrPlay);
    return -1;
  }
  if (paused_) Mix_Pause(played);
  return played;
}

std::int32_t SdlSoundEngine::GetError() {
  return error_;
}

void SdlSoundEngine::Close() {
  if (!output_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  streams_.clear();
  samples_.clear();
  output_.reset();
  channels_ = 0;
}

}  // namespace vx
