#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

// Opening the game's data files. The data folder may come from a system whose file names differ
// in letter case from the names the game asks for, so every lookup falls back to a name that
// differs only in case.
namespace platform {

// A data file that is missing, unreadable or not of its kind. The message names the file.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The path of an existing file: each component as given when it exists, otherwise the entry of
// the same folder whose name matches it without regard to ASCII letter case (the first in name
// order when several do). When nothing matches, the path is returned unchanged, so that opening
// it fails in the usual way.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path);

// The whole content of a regular file, found through ResolveCaseInsensitive. Throws LoadError,
// also for a file above maxBytes, which is refused before its content is read.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, size_t maxBytes);

// ASCII letter case ignored; the game's catalogue names are all ASCII.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
