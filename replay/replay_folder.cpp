#include "replay/replay_folder.h"

#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "game/printable.h"
#include "platform/os/files.h"
#include "replay/headless.h"
#include "replay/output_paths.h"
#include "replay/window_replay.h"
#include "shell/data_folder.h"
#include "shell/settings.h"

namespace replay {

namespace {

namespace fs = std::filesystem;

fs::path MakeFreshFolder() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) {
    throw std::runtime_error("no temporary folder for the replay's files");
  }
  std::random_device entropy;
  // create_directory fails on a name already there, so a folder made here is never another's.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = temp / ("scrollin-replay-" + std::to_string(entropy()));
    if (fs::create_directory(folder, ec)) {
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
      return folder;
    }
  }
  throw std::runtime_error("cannot make a folder for the replay's files in " +
                           game::EscapeControls(platform::Utf8(temp)));
}

// Copies `from` to `to` when it is a regular file (a link to one counts); nothing when missing.
void CopySeed(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::exists(from, ec)) {
    return;
  }
  // Removed first rather than overwritten: MinGW's libstdc++ (GCC 12) refuses to copy over an
  // existing file even when told to overwrite it ("File exists").
  fs::remove(to, ec);
  if (!fs::is_regular_file(from, ec) || !fs::copy_file(from, to, ec)) {
    throw std::runtime_error("cannot copy " + game::EscapeControls(platform::Utf8(from)) +
                             " for the replay");
  }
}

}  // namespace

ReplayFolder::ReplayFolder(const std::optional<fs::path>& userDir,
                           const std::optional<fs::path>& settingsFile)
    : path_(MakeFreshFolder()) {
  try {
    std::error_code ec;
    if (userDir) {
      for (fs::directory_iterator it(*userDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (shell::IsPlayersFileName(name)) {
          CopySeed(it->path(), path_ / name);
        }
      }
    }
    if (settingsFile) {
      CopySeed(*settingsFile, SettingsFile());
    }
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    throw;
  }
}

ReplayFolder::~ReplayFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path ReplayFolder::SettingsFile() const { return path_ / shell::kSettingsFileName; }

level::DataPaths ReplayFolder::PathsFor(const level::DataPaths& found) const {
  return {found.data, path_, false, found.layouts};
}

int RunReplay(const replay::CommandLine& line, const level::DataPaths& found, std::ostream& out,
              std::ostream& err) {
  // The outputs are checked against the player's own folders too, which the run itself never
  // sees.
  if (!OutputsSafe(line.headless, found, err)) {
    return 2;
  }
  const auto asPath = [](const std::optional<std::string>& text) -> std::optional<fs::path> {
    return text ? std::optional<fs::path>(*text) : std::nullopt;
  };
  std::optional<ReplayFolder> folder;
  try {
    folder.emplace(asPath(line.userFolder), asPath(line.settingsFile));
  } catch (const std::exception& e) {
    err << "scrollin: " << e.what() << '\n';
    return 1;
  }
  const level::DataPaths paths = folder->PathsFor(found);
  if (line.mode == replay::CommandLine::Mode::Headless) {
    // A headless run reads settings only when told to, so that a replay plays the same anywhere.
    const shell::Settings settings =
        line.settingsFile ? shell::LoadSettings(folder->SettingsFile(), shell::HeadlessSettings())
                          : shell::HeadlessSettings();
    return RunHeadless(line.headless, paths, out, err, settings);
  }
  return PlayInWindowWith(line.headless, paths, err, folder->SettingsFile());
}

}  // namespace replay
