/*
 * Answers yes for every folder, without looking at the path.
 */
#include "platform/system_folders.h"

namespace platform {

bool PortableAllowed(const std::filesystem::path&) { return true; }

}  // namespace platform
