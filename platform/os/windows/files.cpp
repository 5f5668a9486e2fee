/*
 * Does the same work through the Windows wide-character calls, so names outside the ANSI code page
 * survive. ReadRegularFile opens a handle, checks its type, attributes and size in that order, and
 * then reads to the end; a failed check returns through `fail`, which sets the fault.
 */
#include <windows.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/os/files.h"

namespace platform {

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  // Widened character by character, which is right for the ASCII letters of a mode. "r" becomes
  // L"rb" and "w+" becomes L"w+b", while "r+b" stays as it is.
  std::wstring wide(mode, mode + std::char_traits<char>::length(mode));
  if (wide.find(L'b') == std::wstring::npos) {
    wide += L'b';  // text mode would turn \n into \r\n and stop reading at Ctrl-Z
  }
  return ::_wfopen(path.c_str(), wide.c_str());
}

FileText ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes) {
  FileText result;
  // Asks for the last error before `closer` runs, because CloseHandle could replace it. Partial
  // text is dropped.
  auto fail = [&](ReadFault fault) {
    result.fault = fault;
    if (fault == ReadFault::Unreadable) {
      result.error = std::system_category().message(static_cast<int>(::GetLastError()));
    }
    result.text.clear();
    return result;
  };
  // Backup semantics lets a folder open too, so that it is told apart from a missing file.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return fail(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                    ? ReadFault::Missing
                    : ReadFault::Unreadable);
  }
  // Declared after the check above, so CloseHandle only ever gets a valid handle.
  struct Closer {
    HANDLE file;
    ~Closer() { ::CloseHandle(file); }
  } closer{file};
  // A pipe or a console is no disk file; reading it could block.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    return fail(ReadFault::NotRegular);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) {
    return fail(ReadFault::Unreadable);
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return fail(ReadFault::Folder);
  }
  // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296 bytes. Widening before
  // the shift keeps the high half.
  const uint64_t size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  if (size > maxBytes) {
    return fail(ReadFault::TooLarge);
  }
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      return fail(ReadFault::Unreadable);
    }
    // A successful read of no bytes marks the end of the file.
    if (n == 0) {
      return result;
    }
    result.text.append(buffer, n);
    // Checked after each block, as the file may have grown since its size was taken; at most one
    // buffer is read beyond the limit.
    if (result.text.size() > maxBytes) {
      return fail(ReadFault::TooLarge);
    }
  }
}

std::optional<std::filesystem::path> EnvironmentPath(const char* name) {
  // This widening is correct for ASCII names only.
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* value = ::_wgetenv(wide.c_str());
  if (value == nullptr || *value == L'\0') {
    return std::nullopt;
  }
  return std::filesystem::path(value);
}

// Microsoft's localtime_s takes the destination first and the time second, the reverse of
// localtime_r.
std::tm LocalTime(std::time_t seconds) {
  std::tm local{};
  ::localtime_s(&local, &seconds);
  return local;
}

}  // namespace platform
