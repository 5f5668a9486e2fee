#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"

// The sound catalogue: named WAVE entries, played mixed on voices of their own.
namespace present {

struct SoundEntry {
  std::string Name;                       // lookups ignore letter case
  std::shared_ptr<platform::Sound> Wave;  // last file read into the entry
  // Volume in hundredths of a decibel relative to full volume. The output accepts only values up
  // to 0; anything above is refused and the entry plays at full volume like every other.
  int32_t Volume = 0;
  // What Refresh made ready to play; a later read that is not followed by a refresh leaves it.
  std::shared_ptr<platform::Sound> ready;
};

class SoundCatalogue {
 public:
  explicit SoundCatalogue(platform::AudioDevice& device) : device_(device) {}

  SoundEntry& Add();
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // Throw game::GameError "List index out of bounds (%d)" / "Wave '%s' not found".
  SoundEntry& At(int32_t index) const;
  SoundEntry& Find(std::string_view name) const;
  // nullptr where Find throws.
  SoundEntry* FindOrNull(std::string_view name) const;
  int32_t IndexOf(const SoundEntry& entry) const;

  // Makes every entry's last read wave the one that plays.
  void Refresh();

  // Plays the entry's ready sound on a voice of its own (nothing without device or sound). With
  // wait, returns only when that voice has stopped.
  void Play(const SoundEntry& entry, bool wait);

 private:
  platform::AudioDevice& device_;
  std::vector<std::unique_ptr<SoundEntry>> entries_;
};

}  // namespace present
