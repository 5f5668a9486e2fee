#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>

#include "game/printable.h"
#include "platform/mixer.h"
#include "platform/os/files.h"

namespace platform {

namespace {

#ifdef SCROLLIN_MIXER_LIBRARY
// Null when the library or one of its functions is missing: the game is silent then. Never
// unloaded, so a chunk may be freed at any time.
const Mixer* MixerLibrary() {
  // The static is initialised on the first call alone, so a failed search is remembered too and
  // later calls return null without trying again.
  static const Mixer* const loaded = []() -> const Mixer* {
    void* library = SDL_LoadObject(SCROLLIN_MIXER_LIBRARY);
    if (library == nullptr) {
      return nullptr;
    }
    static Mixer mixer;
    bool complete = true;
    // Generic over the field, so each symbol is cast to that field's own pointer type. One missing
    // name clears complete for good.
    auto find = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          SDL_LoadFunction(library, name));
      complete = complete && function != nullptr;
    };
    find(mixer.OpenAudio, "Mix_OpenAudio");
    find(mixer.CloseAudio, "Mix_CloseAudio");
    find(mixer.AllocateChannels, "Mix_AllocateChannels");
    find(mixer.LoadWAV_RW, "Mix_LoadWAV_RW");
    find(mixer.FreeChunk, "Mix_FreeChunk");
    find(mixer.HaltChannel, "Mix_HaltChannel");
    find(mixer.Playing, "Mix_Playing");
    find(mixer.Volume, "Mix_Volume");
    find(mixer.PlayChannel, "Mix_PlayChannel");
    find(mixer.GetChunk, "Mix_GetChunk");
    find(mixer.QuerySpec, "Mix_QuerySpec");
    return complete ? &mixer : nullptr;
  }();
  return loaded;
}
#else
const Mixer* MixerLibrary() {
  static const Mixer linked{&Mix_OpenAudio,  &Mix_CloseAudio, &Mix_AllocateChannels,
                            &Mix_LoadWAV_RW, &Mix_FreeChunk,  &Mix_HaltChannel,
                            &Mix_Playing,    &Mix_Volume,     &Mix_PlayChannel,
                            &Mix_GetChunk,   &Mix_QuerySpec};
  return &linked;
}
#endif

// The mixer's samples of a checked WAVE file's bytes; null when the mixer cannot convert them.
Mix_Chunk* ChunkOf(const Mixer& mixer, const std::vector<uint8_t>& bytes) {
  // SDL reads straight from the vector, which must stay alive until this returns. The final 1
  // makes the mixer close the reader, even on failure.
  return mixer.LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

}  // namespace

Sound::~Sound() {
  if (chunk_ != nullptr) {
    MixerLibrary()->FreeChunk(chunk_);  // a chunk exists only when the mixer was found
  }
}

AudioDevice::~AudioDevice() {
  if (open_) {
    // Undoes Open in reverse: all channels (-1) stop, then the mixer closes, then SDL's audio
    // subsystem is released.
    mixer_->HaltChannel(-1);
    mixer_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioDevice::Open() {
  if (open_) {
    return true;
  }
  const Mixer* mixer = standIn_ != nullptr ? standIn_ : MixerLibrary();
  // A null mixer ends the test before SDL audio is started, so only the OpenAudio failure below
  // has a subsystem to give back.
  if (mixer == nullptr || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  if (mixer->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  mixer_ = mixer;
  // Asking for -1 channels changes nothing and just reports the present count, which sizes
  // owners_.
  owners_.assign(static_cast<size_t>(mixer_->AllocateChannels(-1)), -1);
  for (const std::weak_ptr<Sound>& waiting : waiting_) {
    // A sound dropped by its holders before the device opened no longer locks and is skipped.
    if (const std::shared_ptr<Sound> sound = waiting.lock()) {
      sound->chunk_ = ChunkOf(*mixer_, sound->file_);
      sound->file_ = {};
      if (sound->chunk_ == nullptr) {
        MixerFailed();
      }
    }
  }
  waiting_.clear();
  return true;
}

namespace {

// Assembles the value byte by byte, whatever the host's byte order: 10 00 01 00 in hex gives
// 65552. The caller ensures that four bytes exist at `at`.
uint32_t Little32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// SDL takes the memory a chunk's header states before it reads the chunk: a 7 KB file whose data
// chunk claimed 4 GB took 4 GB. Every chunk must fit in the file.
void CheckChunkSizes(std::span<const uint8_t> bytes) {
  constexpr size_t kRiffHeader = 12;
  // Testing for 8 bytes first keeps the unsigned subtraction from wrapping. Fewer than 8 bytes
  // left over at the end hold no chunk header and are ignored.
  for (size_t at = kRiffHeader; bytes.size() >= 8 && at <= bytes.size() - 8;) {
    const size_t length = Little32(bytes, at + 4);
    if (length > bytes.size() - at - 8) {
      throw LoadError("a chunk at byte " + std::to_string(at) + " is longer than the file");
    }
    // A 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
    at += 8 + length + (length & 1);  // chunks start at even offsets
  }
}

}  // namespace

void CheckWave(std::span<const uint8_t> bytes) {
  // Comes first because the size is cast to int further down, here and in ChunkOf.
  if (bytes.size() > kMaxSoundFileBytes) {
    throw LoadError("file too large");
  }
  CheckChunkSizes(bytes);
  // A data chunk shorter than its header says is damage, not something to play in part.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  SDL_AudioSpec format;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  // The decoded samples are thrown away; decoding serves purely as the check.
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
    throw LoadError(game::EscapeControls(Utf8(path)) + ": " + e.what());
  }
  if (!open_) {
    auto sound = std::make_shared<Sound>(nullptr);
    sound->file_ = std::move(bytes);
    // Pruning at each load keeps waiting_ from filling up with sounds already gone.
    std::erase_if(waiting_, [](const std::weak_ptr<Sound>& w) { return w.expired(); });
    waiting_.push_back(sound);
    return sound;
  }
  Mix_Chunk* chunk = ChunkOf(*mixer_, bytes);
  if (chunk == nullptr) {
    MixerFailed();
  }
  return std::make_shared<Sound>(chunk);
}

AudioDevice::AudioDevice(const Mixer& standIn, std::function<void(const std::string&)> tell)
    : standIn_(&standIn), tell_(std::move(tell)) {}

void AudioDevice::MixerFailed() {
  // The file passed CheckWave, so SDL reads it whole: the mixer is what does not work (a broken
  // or mismatched SDL2_mixer). Saying the files are damaged would send the player after the
  // wrong thing.
  if (mixerFailureTold_) {
    return;
  }
  mixerFailureTold_ = true;
  const std::string line = "the sound mixer does not work (" + game::EscapeBytes(Mix_GetError()) +
                           "): sounds it cannot take stay silent";
  if (tell_) {
    tell_(line);
  } else {
    std::fprintf(stderr, "scrollin: %s\n", line.c_str());
  }
}

int AudioDevice::Play(int owner, const Sound& sound) {
  if (!open_ || sound.Chunk() == nullptr) {
    return -1;
  }
  // The owner's finished voices are tried before unowned ones. Nothing sets an entry back to -1,
  // so a channel once taken stays with its owner.
  int voice = -1;
  for (size_t ch = 0; ch < owners_.size() && voice < 0; ++ch) {
    if (owners_[ch] == owner && mixer_->Playing(static_cast<int>(ch)) == 0) {
      voice = static_cast<int>(ch);
    }
  }
  for (size_t ch = 0; ch < owners_.size() && voice < 0; ++ch) {
    if (owners_[ch] == -1 && mixer_->Playing(static_cast<int>(ch)) == 0) {
      voice = static_cast<int>(ch);
    }
  }
  if (voice < 0) {
    voice = static_cast<int>(owners_.size());
    // With 8 channels all unavailable, voice becomes 8 and 16 are requested. owners_ follows the
    // count the mixer really grants, and if that does not reach voice, nothing plays.
    int now = mixer_->AllocateChannels(voice + 8);
    owners_.resize(static_cast<size_t>(now), -1);
    if (voice >= now) {
      return -1;
    }
  }
  owners_[static_cast<size_t>(voice)] = owner;
  // Set per voice just before the start, so a later SetVolume leaves playing sounds alone. 50
  // percent of the mixer's 128 is 64.
  mixer_->Volume(voice, MIX_MAX_VOLUME * volume_ / 100);
  return mixer_->PlayChannel(voice, sound.Chunk(), 0);
}

uint32_t WaitLimitMs(uint32_t bytes, int frequency, uint16_t format, int channels) {
  constexpr uint64_t kSlackMs = 500;
  // The floors of 1 rule out division by zero. For 176400 bytes at 44100 Hz, 16 bits and 2
  // channels, a frame is 4 bytes, so the limit is 1000 + 500 = 1500 ms.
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
  Mix_Chunk* chunk = mixer_->GetChunk(voice);
  mixer_->QuerySpec(&frequency, &format, &channels);
  // A voice without a chunk counts as 0 bytes, which leaves just the half second of slack.
  const uint32_t limit =
      WaitLimitMs(chunk != nullptr ? chunk->alen : 0, frequency, format, channels);
  const uint64_t start = SDL_GetTicks64();
  while (mixer_->Playing(voice) != 0) {
    if (SDL_GetTicks64() - start >= limit) {
      mixer_->HaltChannel(voice);
      return;
    }
    SDL_Delay(10);
  }
}

}  // namespace platform
