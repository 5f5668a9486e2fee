/*
 * Opens and reads files, and looks up environment paths and local time, through POSIX calls.
 * ReadRegularFile opens first and then examines the descriptor, so its checks hold for the very
 * file it reads, even if the name is given to another one meanwhile.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/files.h"

namespace platform {

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

FileText ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes) {
  FileText result;
  // Takes errno before `closer` runs, since close could change it. Text already read is dropped,
  // so a failure never carries partial content.
  auto fail = [&](ReadFault fault) {
    result.fault = fault;
    if (fault == ReadFault::Unreadable) {
      result.error = std::strerror(errno);
    }
    result.text.clear();
    return result;
  };
  // Non-blocking, so that a named pipe without a writer cannot hang the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return fail(errno == ENOENT   ? ReadFault::Missing
                : errno == EISDIR ? ReadFault::Folder
                                  : ReadFault::Unreadable);
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    return fail(ReadFault::Unreadable);
  }
  if (S_ISDIR(st.st_mode)) {
    return fail(ReadFault::Folder);
  }
  if (!S_ISREG(st.st_mode)) {
    return fail(ReadFault::NotRegular);
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    return fail(ReadFault::TooLarge);
  }
  char buffer[65536];
  // Reads until the end of the file instead of trusting st_size. A read interrupted by a signal is
  // simply repeated.
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return fail(ReadFault::Unreadable);
    }
    if (n == 0) {
      return result;
    }
    result.text.append(buffer, static_cast<size_t>(n));
    // The file may have grown since the fstat.
    if (result.text.size() > maxBytes) {
      return fail(ReadFault::TooLarge);
    }
  }
}

std::optional<std::filesystem::path> EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  // The path copies the text, so later changes to the environment do not touch it.
  return std::filesystem::path(value);
}

std::tm LocalTime(std::time_t seconds) {
  std::tm local{};
  // Fills the caller's own structure, where std::localtime would share a static one.
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace platform
