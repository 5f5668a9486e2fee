#include "platform/page_files.h"

namespace platform {

// Outside a browser every file is there or not, and a written file is already kept.
void AwaitLateFile(const std::filesystem::path&) {}

void FilesWritten() {}

}  // namespace platform
