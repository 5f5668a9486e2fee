/*
 * Replaces a file's contents by way of a temporary file, and clears away temporaries whose makers
 * have ended. ReplaceFileAtomically writes a sibling of the target, flushes and closes it, then
 * renames it over the target, so a failure before the rename leaves the old contents in place. The
 * sibling's name carries the process id, which RemoveStaleTempFiles reads back to tell an
 * abandoned file from one that may still be in use. TempPathBeside and TempFileOwner therefore
 * share the name's layout, and a change to it must be made in both.
 */
#include "platform/atomic_file.h"

#include <windows.h>

#include <atomic>
#include <charconv>
#include <string>

namespace platform {

namespace {

// The same folder keeps the rename on one volume, which MoveFileExW needs without its copy flag.
// In process 1234 the first call, for save.dat, gives .save.dat.tmp1234-0; the atomic counter
// keeps threads apart.
std::filesystem::path TempPathBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::wstring name = L"." + target.filename().wstring() + L".tmp" +
                      std::to_wstring(::GetCurrentProcessId()) + L"-" +
                      std::to_wstring(counter.fetch_add(1));
  return target.parent_path() / name;
}

// ".NAME.tmpPID-N" as TempPathBeside makes it, for a NAME that `ours` accepts; the PID, or 0 for
// any other name.
DWORD TempFileOwner(const std::wstring& wide,
                    const std::function<bool(std::string_view name)>& ours) {
  const std::u8string utf8 = std::filesystem::path(wide).u8string();
  const std::string_view name(reinterpret_cast<const char*>(utf8.data()), utf8.size());
  // The last .tmp counts, so NAME may hold one itself: .a.tmp.tmp12-0 gives a.tmp. A position
  // below 2 would leave NAME empty.
  const size_t tmp = name.rfind(".tmp");
  if (name.size() < 2 || name.front() != '.' || tmp == std::string_view::npos || tmp < 2 ||
      !ours(name.substr(1, tmp - 1))) {
    return 0;
  }
  const std::string_view rest = name.substr(tmp + 4);
  DWORD pid = 0;
  unsigned long long count = 0;
  const char* end = rest.data() + rest.size();
  auto [afterPid, pidError] = std::from_chars(rest.data(), end, pid);
  if (pidError != std::errc() || afterPid == rest.data() || afterPid == end || *afterPid != '-') {
    return 0;
  }
  auto [afterCount, countError] = std::from_chars(afterPid + 1, end, count);
  if (countError != std::errc() || afterCount != end || afterCount == afterPid + 1) {
    return 0;
  }
  return pid;
}

bool ProcessRunning(DWORD pid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) {
    // No such process; any other refusal (another user's program) counts as running.
    return ::GetLastError() != ERROR_INVALID_PARAMETER;
  }
  DWORD code = 0;
  // A process that has ended can still be opened while a handle to it is held, so the exit code
  // decides. If the code can't be read, the process counts as running and its file stays.
  const bool running = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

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
    // Waits of 20, 40, 80 and 160 ms lie between the five tries, 300 ms in all; other errors give
    // up at once.
    if (!busy || attempt + 1 == kAttempts) {
      return false;
    }
    ::Sleep(20U << attempt);
  }
}

}  // namespace

void RemoveStaleTempFiles(const std::filesystem::path& folder,
                          const std::function<bool(std::string_view name)>& ours) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& entry = it->path();
    const DWORD owner = TempFileOwner(entry.filename().wstring(), ours);
    std::error_code typeError;
    // is_regular_file follows links, so a link to a regular file has to be ruled out separately.
    if (owner == 0 || !it->is_regular_file(typeError) || it->is_symlink(typeError)) {
      continue;
    }
    // A running program (this one, or another copy of the game) may be about to rename it.
    if (owner == ::GetCurrentProcessId() || ProcessRunning(owner)) {
      continue;
    }
    ::DeleteFileW(entry.c_str());
  }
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
    return false;
  }
  const std::filesystem::path temp = TempPathBeside(path);
  HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  bool ok = true;
  while (ok && !contents.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size(), 1U << 30));
    DWORD written = 0;
    ok = ::WriteFile(file, contents.data(), chunk, &written, nullptr) && written > 0;
    contents.remove_prefix(written);
  }
  ok = ok && ::FlushFileBuffers(file);
  // The close stands first in the condition so that it runs after a failed write too. The file was
  // opened unshared, and a handle still open would block the rename.
  ok = ::CloseHandle(file) && ok;
  ok = ok && (!beforeRename || beforeRename(temp));
  ok = ok && ReplaceWithRetries(temp, path);
  if (!ok) {
    ::DeleteFileW(temp.c_str());
  }
  return ok;
}

}  // namespace platform
