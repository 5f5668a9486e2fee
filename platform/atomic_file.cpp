#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

std::filesystem::path TempPathBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string name = "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1));
  return target.parent_path() / name;
}

// Best effort: makes the rename itself survive a power cut. The content is already safe.
void SyncFolder(const std::filesystem::path& target) {
#ifdef __EMSCRIPTEN__
  // Every file the game writes passes here. In a browser the player's folder lives in memory
  // until the page copies it to the browser's storage, which it does when told so.
  EM_ASM({
    if (Module["scrollinFilesWritten"]) Module["scrollinFilesWritten"]();
  });
#endif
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

// ".NAME.tmpPID-N" as TempPathBeside makes it for a NAME that `ours` accepts; the PID, or 0 for
// any other name.
pid_t TempFileOwner(std::string_view name, const std::function<bool(std::string_view name)>& ours) {
  size_t tmp = name.rfind(".tmp");
  if (name.size() < 2 || name.front() != '.' || tmp == std::string_view::npos || tmp < 2 ||
      !ours(name.substr(1, tmp - 1))) {
    return 0;
  }
  std::string_view rest = name.substr(tmp + 4);
  size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size() || dash > 9 ||
      rest.find_first_not_of("0123456789-") != std::string_view::npos ||
      rest.find('-', dash + 1) != std::string_view::npos) {
    return 0;
  }
  pid_t pid = 0;
  for (char c : rest.substr(0, dash)) {
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

}  // namespace

void RemoveStaleTempFiles(const std::filesystem::path& folder,
                          const std::function<bool(std::string_view name)>& ours) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& entry = it->path();
    pid_t owner = TempFileOwner(entry.filename().string(), ours);
    struct stat st {};
    if (owner <= 0 || ::lstat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      continue;
    }
    // A running program (this one, or another copy of the game) may be about to rename it.
    if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) {
      continue;
    }
    ::unlink(entry.c_str());
  }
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
