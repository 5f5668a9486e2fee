#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// How the layers that keep the player's files (records, the saved game) put a file's new content
// in place. They only make the text; platform/atomic_file.h does the system calls, and the
// program hands its writer down.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Replaces the file's whole content, all or nothing: false leaves the old content (or no file)
  // as it was.
  [[nodiscard]] virtual bool Replace(const std::filesystem::path& path,
                                     std::string_view contents) = 0;
};

}  // namespace platform
