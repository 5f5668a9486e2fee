#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/os/file_writer.h"

// Writing the player's files so that a crash, a kill or a full disk never leaves half a file.
namespace platform {

// Called after the new content sits complete and flushed in the temporary file `temp`, just
// before it is renamed over the target. Returning false abandons the write. Tests use it to stand
// for a crash or kill at the last moment.
using BeforeRename = std::function<bool(const std::filesystem::path& temp)>;

// Replaces the file's content atomically: writes a temporary file beside it, flushes it to disk
// and renames it over the target, so the target holds either the old or the new content, never
// a part. A symbolic link is followed to the file it names, which is the one replaced; the link
// stays. A new file gets the usual permissions, an existing one keeps its mode. False, with the
// target untouched and no temporary file left, when the folder is missing or unwritable, the
// target is not a regular file, is read-only (no write permission bit, or not writable by us),
// or any step fails. In a browser a successful write also tells the page to copy the player's
// folder to the browser's storage.
[[nodiscard]] bool ReplaceFileAtomically(const std::filesystem::path& path,
                                         std::string_view contents,
                                         const BeforeRename& beforeRename = {});

// Removes the temporary files that ReplaceFileAtomically leaves in `folder` when the program is
// killed mid-write: names of its pattern (".NAME.tmpPID-N") for a NAME that `ours` accepts,
// regular files, whose process is no longer running. The pattern alone is not enough: a folder
// named with --user-dir may hold other programs' files made the same way. Nothing else is
// touched; errors are ignored.
void RemoveStaleTempFiles(const std::filesystem::path& folder,
                          const std::function<bool(std::string_view name)>& ours);

// The game's writer of the player's files: ReplaceFileAtomically.
class AtomicFileWriter final : public FileWriter {
 public:
  bool Replace(const std::filesystem::path& path, std::string_view contents) override {
    return ReplaceFileAtomically(path, contents);
  }
};

}  // namespace platform
