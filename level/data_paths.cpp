#include "level/data_paths.h"

#include <system_error>

namespace level {

bool MakeUserFolder(const DataPaths& paths) {
  std::error_code ec;
  if (!paths.portable) {
    std::filesystem::create_directories(paths.user, ec);
  }
  return std::filesystem::is_directory(paths.user, ec);
}

}  // namespace level
