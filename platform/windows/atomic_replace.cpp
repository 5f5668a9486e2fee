/*
 * Writes new contents to a temporary file and renames it over the target, and tells whether a
 * given process still runs. In ReplaceFileAtomically one flag carries success through write,
 * flush, close, the caller's beforeRename and the rename. The first failure skips the later steps
 * except the close, and the temporary is then deleted.
 */
#include "platform/atomic_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/temp_files.h"

namespace platform {

namespace {

// Virus scanners and the search indexer open a new file for a moment; the rename waits for them.
bool ReplaceWithRetries(const std::filesystem::path& temp, const std::filesystem::path& target) {
  constexpr int kAttempts = 5;
  for (int attempt = 0;; ++attempt) {
    if (::MoveFileExW(temp.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = ::GetLastError();
    const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      error == ERROR_ACCESS_DENIED;
    if (!busy || attempt + 1 == kAttempts) {
      return false;
    }
    ::Sleep(20U << attempt);
  }
}

}  // namespace

uint32_t ThisProcess() { return ::GetCurrentProcessId(); }

bool ProcessRunning(uint32_t pid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) {
    // No such process; any other refusal (another user's program) counts as running.
    return ::GetLastError() != ERROR_INVALID_PARAMETER;
  }
  DWORD code = 0;
  const bool running = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view contents,
                           const BeforeRename& beforeRename) {
  // The read-only attribute is what Windows has for a file the player protected.
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE)) != 0) {
      return false;
    }
  } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
    // Only a missing file may be created; a missing folder gives another error and ends here.
    return false;
  }
  const std::filesystem::path temp = TempPathBeside(path);
  // CREATE_NEW refuses a name that is already there; returning at once leaves that file alone, as
  // this call did not make it.
  HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  bool ok = true;
  while (ok && !contents.empty()) {
    // WriteFile counts in 32 bits, so 2.5 GiB goes out in pieces of 1, 1 and 0.5 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size(), 1U << 30));
    DWORD written = 0;
    // A write of nothing counts as a failure, or the loop might never end.
    ok = ::WriteFile(file, contents.data(), chunk, &written, nullptr) && written > 0;
    contents.remove_prefix(written);
  }
  ok = ok && ::FlushFileBuffers(file);
  ok = ::CloseHandle(file) && ok;
  // beforeRename gets the temporary fully written and closed; false from it leaves the target as
  // it was.
  ok = ok && (!beforeRename || beforeRename(temp));
  ok = ok && ReplaceWithRetries(temp, path);
  if (!ok) {
    ::DeleteFileW(temp.c_str());
  }
  return ok;
}

}  // namespace platform
