#include <string>

#include "platform/os/files.h"

namespace platform {

// char8_t is the one character type whose conversion the standard fixes as UTF-8 on every system.
std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace platform
