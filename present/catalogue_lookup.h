#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/services.h"
#include "platform/files.h"

// The two lookups that both catalogues share, with the failure texts the game shows.
namespace present {

template <typename Entry>
Entry& EntryAt(const std::vector<std::unique_ptr<Entry>>& entries, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) {
    throw game::GameError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return *entries[static_cast<size_t>(index)];
}

// The first match wins; an empty name finds the first unnamed entry (a snowflake, or an entry
// whose file failed), as a plain comparison of names does. Null when none matches.
template <typename Entry>
Entry* EntryNamedOrNull(const std::vector<std::unique_ptr<Entry>>& entries, std::string_view name) {
  for (const auto& entry : entries) {
    if (platform::EqualsIgnoreCase(entry->Name, name)) {
      return entry.get();
    }
  }
  return nullptr;
}

// The game's failure text for a name no entry has; `kind` is "Image" or "Wave".
inline game::GameError EntryNotFound(const char* kind, std::string_view name) {
  return game::GameError(std::string(kind) + " '" + std::string(name) + "' not found");
}

template <typename Entry>
Entry& EntryNamed(const std::vector<std::unique_ptr<Entry>>& entries, std::string_view name,
                  const char* kind) {
  if (Entry* entry = EntryNamedOrNull(entries, name)) {
    return *entry;
  }
  throw EntryNotFound(kind, name);
}

}  // namespace present
