#include "replay/output_paths.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string_view>
#include <system_error>

#include "replay/replay.h"

namespace replay {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

struct Output {
  const std::string& path;
  const char* option;  // for the message
  const char* kind;    // what a file there must be to be replaced
  std::string_view head;
};

// The file `path` stands for: absolute, every symbolic link followed (a dangling one too, so that
// a link into a protected folder is caught before the file exists), no "." or "..".
fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec) {
    p = path;
  }
  // A bound on the hops: a loop of links resolves to where the bound leaves it.
  for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hop) {
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) {
      break;
    }
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  const fs::path canonical = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : canonical;
}

bool Inside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    // A trailing separator leaves an empty last element.
    if (d->empty() && std::next(d) == folder.end()) {
      break;
    }
    if (f == file.end() || *f != *d) {
      return false;
    }
  }
  return true;
}

// Whether an existing file may be replaced: an empty file or one that starts with `head`.
bool OfKind(const fs::path& file, std::string_view head) {
  std::error_code ec;
  if (fs::file_size(file, ec) == 0 && !ec) {
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  std::string start(head.size(), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  return in && start == head;
}

}  // namespace

std::optional<std::string> UnsafeOutput(const replay::HeadlessOptions& options,
                                        const std::vector<fs::path>& protectedFolders) {
  const std::string_view replayHead = kReplayHeader.substr(0, kReplayHeader.find(' ') + 1);
  std::vector<Output> outputs;
  if (!options.recordPath.empty()) {
    outputs.push_back({options.recordPath, "--record", "a replay file", replayHead});
  }
  for (const replay::Screenshot& shot : options.screenshots) {
    outputs.push_back({shot.path, "--screenshot", "a PNG picture", kPngSignature});
  }
  std::vector<fs::path> folders;
  for (const fs::path& folder : protectedFolders) {
    folders.push_back(Resolved(folder));
  }
  std::vector<fs::path> earlier;
  for (const Output& output : outputs) {
    const std::string name = std::string(output.option) + " " + EscapeBytes(output.path);
    const fs::path file = Resolved(output.path);
    for (size_t i = 0; i < folders.size(); ++i) {
      if (Inside(file, folders[i])) {
        return name + ": will not write inside " + EscapeBytes(protectedFolders[i].string());
      }
    }
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status)) {
      if (!fs::is_regular_file(status) || !OfKind(file, output.head)) {
        return name + ": will not replace a file that is not " + output.kind;
      }
    }
    for (size_t i = 0; i < earlier.size(); ++i) {
      if (earlier[i] == file || fs::equivalent(earlier[i], file, ec)) {
        return name + ": the same file as " + outputs[i].option + " " +
               EscapeBytes(outputs[i].path);
      }
    }
    earlier.push_back(file);
  }
  return std::nullopt;
}

bool OutputsSafe(const replay::HeadlessOptions& options, const level::DataPaths& paths,
                 std::ostream& err) {
  std::vector<fs::path> folders{paths.data, paths.user};
  if (!paths.layouts.empty()) {
    folders.push_back(paths.layouts);
  }
  if (const std::optional<std::string> unsafe = UnsafeOutput(options, folders)) {
    err << "scrollin: " << *unsafe << '\n';
    return false;
  }
  return true;
}

}  // namespace replay
