#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

struct Mix_Chunk;

// Sound output through SDL2_mixer. Without an audio device everything still loads and checks
// the files, and every play does nothing.
namespace platform {

// Largest sound file read, about six minutes of CD sound; the game's own last a second or two.
constexpr size_t kMaxSoundFileBytes = size_t{64} << 20;

// Checks that the bytes are a whole RIFF WAVE that SDL decodes. Throws LoadError with SDL's
// reason.
void CheckWave(std::span<const uint8_t> bytes);

// One checked RIFF WAVE. Holds mixer samples once a device is open; loaded before that, it keeps
// the file's bytes until the device opens and converts them.
class Sound {
 public:
  explicit Sound(Mix_Chunk* chunk) : chunk_(chunk) {}
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  friend class AudioDevice;
  Mix_Chunk* chunk_;
  std::vector<uint8_t> file_;  // until a device gives the sound its samples
};

// How long a wait for a sound of `bytes` bytes of samples may take, in ms: its playing time at
// the mixer's format plus half a second. Any format the mixer can report gives a finite limit.
uint32_t WaitLimitMs(uint32_t bytes, int frequency, uint16_t format, int channels);

struct Mixer;  // the mixer library's functions

class AudioDevice {
 public:
  AudioDevice() = default;
  // A device on the stand-in `standIn` for the mixer library (whose chunks the library frees: a
  // stand-in makes none), telling `tell` what goes wrong instead of stderr. For tests.
  AudioDevice(const Mixer& standIn, std::function<void(const std::string&)> tell);
  // Closes the device; every Sound made by it must be gone by then.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Starts sound output; false (and silence from then on) when there is no usable device. Sounds
  // loaded before get their samples now, so a program may load its sounds, show its first
  // picture and only then pay for opening the device (on a machine without sound, ALSA's card
  // search alone waits about 100 ms). A sound the mixer cannot convert stays silent.
  bool Open();
  bool IsOpen() const { return open_; }

  // Reads and checks a WAVE file (found through ResolveCaseInsensitive), with or without a device.
  // A truncated or malformed file, or one above kMaxSoundFileBytes, throws LoadError. A checked
  // file that the mixer cannot take is no fault of the file: the sound stays silent, and the
  // mixer's failure is told once (on stderr).
  std::shared_ptr<Sound> Load(const std::filesystem::path& path);

  // Starts `sound` from its beginning at the set volume, centred, on a voice of `owner`: a voice of
  // that owner that has finished, else a free one, else a newly allocated one, so that voices
  // already playing go on and are mixed. Gives the voice, or -1 when nothing was started.
  int Play(int owner, const Sound& sound);

  // The loudness of the sounds started from now on, in percent of full volume (clamped to
  // 0..100).
  void SetVolume(int32_t percent) { volume_ = percent < 0 ? 0 : percent > 100 ? 100 : percent; }

  // Returns when the voice has stopped, looking every 10 ms; at once for -1 or no device. A voice
  // still playing well after its sound's length (a browser whose audio is not running yet never
  // plays it on) is stopped at WaitLimitMs.
  void WaitUntilDone(int voice) const;

  // Voices currently allocated (grows when all are busy).
  int VoiceCount() const { return static_cast<int>(owners_.size()); }

 private:
  bool open_ = false;
  const Mixer* mixer_ = nullptr;               // set while open
  std::vector<std::weak_ptr<Sound>> waiting_;  // loaded while closed
  std::vector<int> owners_;                    // owner of each mixer channel; -1 while unowned
  int32_t volume_ = 100;
  const Mixer* standIn_ = nullptr;
  std::function<void(const std::string&)> tell_;  // empty: stderr
  bool mixerFailureTold_ = false;

  void MixerFailed();
};

}  // namespace platform
