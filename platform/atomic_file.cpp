/*
 * Names temporary files and clears away those whose process has ended. TempPathBeside builds a
 * name and TempFileOwner takes it apart again, so the two must change together. A result of 0 from
 * the parser means that the name is not one of ours, and such files are left alone.
 */
#include "platform/atomic_file.h"

#include <atomic>
#include <string>

#include "platform/os/files.h"
#include "platform/temp_files.h"

namespace platform {

std::filesystem::path TempPathBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path name = ".";
  name += target.filename();
  // The process id separates running programs and the atomic counter separates calls and threads
  // within one: the first call for "a.ini" in process 412 gives ".a.ini.tmp412-0".
  name += ".tmp" + std::to_string(ThisProcess()) + "-" + std::to_string(counter.fetch_add(1));
  return target.parent_path() / name;
}

uint32_t TempFileOwner(std::string_view name, const std::function<bool(std::string_view)>& ours) {
  // Searched from the right, so that a target with ".tmp" in its own name still splits at the
  // suffix.
  const size_t tmp = name.rfind(".tmp");
  if (name.size() < 2 || name.front() != '.' || tmp == std::string_view::npos || tmp < 2 ||
      !ours(name.substr(1, tmp - 1))) {
    return 0;
  }
  const std::string_view rest = name.substr(tmp + 4);
  const size_t dash = rest.find('-');
  constexpr size_t kMaxPidDigits = 10;
  // Ten digits hold every 32-bit id and cannot overflow the 64-bit sum below. 4294967296 passes
  // here, but is turned into 0 at the end.
  if (dash == std::string_view::npos || dash == 0 || dash > kMaxPidDigits ||
      dash + 1 == rest.size() || rest.find_first_not_of("0123456789-") != std::string_view::npos ||
      rest.find('-', dash + 1) != std::string_view::npos) {
    return 0;
  }
  uint64_t pid = 0;
  for (char c : rest.substr(0, dash)) {
    pid = pid * 10 + static_cast<uint64_t>(c - '0');
  }
  return pid <= UINT32_MAX ? static_cast<uint32_t>(pid) : 0;
}

void RemoveStaleTempFiles(const std::filesystem::path& folder,
                          const std::function<bool(std::string_view name)>& ours) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& entry = it->path();
    const uint32_t owner = TempFileOwner(Utf8(entry.filename()), ours);
    std::error_code typeError;
    // symlink_status does not follow links, so a link with a matching name is skipped.
    if (owner == 0 || it->symlink_status(typeError).type() != std::filesystem::file_type::regular) {
      continue;
    }
    // A running program (this one, or another copy of the game) may be about to rename it.
    if (owner == ThisProcess() || ProcessRunning(owner)) {
      continue;
    }
    std::error_code removeError;
    std::filesystem::remove(entry, removeError);
  }
}

}  // namespace platform
