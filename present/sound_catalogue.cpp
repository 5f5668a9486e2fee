/*
 * Keeps sounds by index and name and plays them on the audio device. A wave read into an entry is
 * heard only after Refresh has copied it to ready.
 */
#include "present/sound_catalogue.h"

#include <string>

#include "present/catalogue_lookup.h"

namespace present {

SoundEntry& SoundCatalogue::Add() {
  // Each entry has its own allocation, so references handed out stay valid while the vector grows.
  entries_.push_back(std::make_unique<SoundEntry>());
  return *entries_.back();
}

SoundEntry& SoundCatalogue::At(int32_t index) const { return EntryAt(entries_, index); }

SoundEntry& SoundCatalogue::Find(std::string_view name) const {
  return EntryNamed(entries_, name, "Wave");
}

SoundEntry* SoundCatalogue::FindOrNull(std::string_view name) const {
  return EntryNamedOrNull(entries_, name);
}

int32_t SoundCatalogue::IndexOf(const SoundEntry& entry) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].get() == &entry) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void SoundCatalogue::Refresh() {
  for (const auto& entry : entries_) {
    // An entry without a wave keeps what it had ready.
    if (entry->Wave) {
      entry->ready = entry->Wave;
    }
  }
}

void SoundCatalogue::Play(const SoundEntry& entry, bool wait) {
  if (!entry.ready) {
    return;
  }
  // IndexOf compares addresses, so a copy of an entry would give -1.
  int voice = device_.Play(IndexOf(entry), *entry.ready);
  if (wait) {
    device_.WaitUntilDone(voice);
  }
}

}  // namespace present
