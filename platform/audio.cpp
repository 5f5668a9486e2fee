#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace platform {

Sound::~Sound() {
  if (chunk_ != nullptr) {
    Mix_FreeChunk(chunk_);
  }
}

AudioDevice::~AudioDevice() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioDevice::Open() {
  if (open_) {
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  owners_.assign(static_cast<size_t>(Mix_AllocateChannels(-1)), -1);
  return true;
}

namespace {

uint32_t Little32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// SDL takes the memory a chunk's header states before it reads the chunk: a 7 KB file whose data
// chunk claimed 4 GB took 4 GB. Every chunk must fit in the file.
void CheckChunkSizes(std::span<const uint8_t> bytes) {
  constexpr size_t kRiffHeader = 12;
  for (size_t at = kRiffHeader; bytes.size() >= 8 && at <= bytes.size() - 8;) {
    const size_t length = Little32(bytes, at + 4);
    if (length > bytes.size() - at - 8) {
      throw LoadError("a chunk at byte " + std::to_string(at) + " is longer than the file");
    }
    at += 8 + length + (length & 1);  // chunks start at even offsets
  }
}

}  // namespace

void CheckWave(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxSoundFileBytes) {
    throw LoadError("file too large");
  }
  CheckChunkSizes(bytes);
  // A data chunk shorter than its header says is damage, not something to play in part.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  SDL_AudioSpec format;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format,
                     &samples, &length) == nullptr) {
    throw LoadError(SDL_GetError());
  }
  SDL_FreeWAV(samples);
}

std::shared_ptr<Sound> AudioDevice::Load(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path, kMaxSoundFileBytes);
  try {
    CheckWave(bytes);
  } catch (const LoadError& e) {
    throw LoadError(path.string() + ": " + e.what());
  }
  if (!open_) {
    return std::make_shared<Sound>(nullptr);
  }
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (chunk == nullptr) {
    throw LoadError(path.string() + ": " + Mix_GetError());
  }
  return std::make_shared<Sound>(chunk);
}

int AudioDevice::Play(int owner, const Sound& sound) {
  if (!open_ || sound.Chunk() == nullptr) {
    return -1;
  }
  int voice = -1;
  for (size_t ch = 0; ch < owners_.size() && voice < 0; ++ch) {
    if (owners_[ch] == owner && Mix_Playing(static_cast<int>(ch)) == 0) {
      voice = static_cast<int>(ch);
    }
  }
  for (size_t ch = 0; ch < owners_.size() && voice < 0; ++ch) {
    if (owners_[ch] == -1 && Mix_Playing(static_cast<int>(ch)) == 0) {
      voice = static_cast<int>(ch);
    }
  }
  if (voice < 0) {
    voice = static_cast<int>(owners_.size());
    int now = Mix_AllocateChannels(voice + 8);
    owners_.resize(static_cast<size_t>(now), -1);
    if (voice >= now) {
      return -1;
    }
  }
  owners_[static_cast<size_t>(voice)] = owner;
  Mix_Volume(voice, MIX_MAX_VOLUME * volume_ / 100);
  return Mix_PlayChannel(voice, sound.Chunk(), 0);
}

uint32_t WaitLimitMs(uint32_t bytes, int frequency, uint16_t format, int channels) {
  constexpr uint64_t kSlackMs = 500;
  const uint64_t frameBytes =
      static_cast<uint64_t>(std::max(SDL_AUDIO_BITSIZE(format) / 8, 1)) * std::max(channels, 1);
  const uint64_t perSecond = frameBytes * static_cast<uint64_t>(std::max(frequency, 1));
  const uint64_t ms = static_cast<uint64_t>(bytes) * 1000 / perSecond + kSlackMs;
  return static_cast<uint32_t>(std::min<uint64_t>(ms, UINT32_MAX));
}

void AudioDevice::WaitUntilDone(int voice) const {
  if (!open_ || voice < 0) {
    return;
  }
  int frequency = 0;
  uint16_t format = 0;
  int channels = 0;
  Mix_Chunk* chunk = Mix_GetChunk(voice);
  Mix_QuerySpec(&frequency, &format, &channels);
  const uint32_t limit =
      WaitLimitMs(chunk != nullptr ? chunk->alen : 0, frequency, format, channels);
  const uint64_t start = SDL_GetTicks64();
  while (Mix_Playing(voice) != 0) {
    if (SDL_GetTicks64() - start >= limit) {
      Mix_HaltChannel(voice);
      return;
    }
    SDL_Delay(10);
  }
}

}  // namespace platform
