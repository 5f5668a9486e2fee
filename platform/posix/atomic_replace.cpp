#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <string>

#include "platform/page_files.h"
#include "platform/temp_files.h"

namespace platform {

namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Best effort: makes the rename itself survive a power cut. The content is already safe.
void SyncFolder(const std::filesystem::path& target) {
  FilesWritten();  // every file the game writes passes here
  std::filesystem::path folder = target.parent_path();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// The file a chain of symbolic links ends at (the path itself when it is no link, or does not
// exist yet); nullopt for a loop or an unreadable link.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      return path;
    }
    std::error_code ec;
    std::filesystem::path next = std::filesystem::read_symlink(path, ec);
    if (ec) {
      return std::nullopt;
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::nullopt;
}

}  // namespace

uint32_t ThisProcess() { return static_cast<uint32_t>(::getpid()); }

bool ProcessRunning(uint32_t pid) {
  if (pid > static_cast<uint32_t>(std::numeric_limits<pid_t>::max())) {
    return false;  // no process here has such a number
  }
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

bool ReplaceFileAtomically(const std::filesystem::path& link, std::string_view contents,
                           const BeforeRename& beforeRename) {
  // Renaming over a symbolic link would replace the link itself with a plain file; the file it
  // names is the one the player meant.
  std::optional<std::filesystem::path> target = FollowLinks(link);
  if (!target) {
    return false;
  }
  const std::filesystem::path& path = *target;
  // Linux would happily rename over a read-only file (and root may write anything); a file
  // without write permission is refused here as it is on the game's home platform.
  mode_t mode = 0666;  // narrowed by the umask for a new file
  bool exists = false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
      return false;
    }
    mode = st.st_mode & 07777;
    exists = true;
  } else if (errno != ENOENT) {
    return false;
  }

  std::filesystem::path temp = TempPathBeside(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    return false;
  }
  bool ok = WriteAll(fd, contents) && (!exists || ::fchmod(fd, mode) == 0) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && (!beforeRename || beforeRename(temp));
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(path);
  return true;
}

}  // namespace platform
