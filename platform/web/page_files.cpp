#include "platform/page_files.h"

#include <emscripten.h>

#include <system_error>

// Whether the page is still bringing a file of this name (web/scrollin_page.js).
EM_JS(int, PageBringsFile, (const char* path), {
  const brings = Module["scrollinLateFile"];
  return brings && brings(UTF8ToString(path)) ? 1 : 0;
});

namespace platform {

void AwaitLateFile(const std::filesystem::path& path) {
  std::error_code ec;
  while (!std::filesystem::exists(path, ec) && PageBringsFile(path.string().c_str()) != 0) {
    emscripten_sleep(20);
  }
}

void FilesWritten() {
  // The page copies the player's folder to the browser's storage when told so.
  EM_ASM({
    if (Module["scrollinFilesWritten"]) Module["scrollinFilesWritten"]();
  });
}

}  // namespace platform
