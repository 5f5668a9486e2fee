#include "replay/replay_folder.h"

#include <ostream>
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
    : folder_("scrollin-replay-", "the replay's files") {
  // A copy that fails throws, and the folder made so far goes with folder_.
  std::error_code ec;
  if (userDir) {
    for (fs::directory_iterator it(*userDir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (shell::IsPlayersFileName(name)) {
        CopySeed(it->path(), Path() / name);
      }
    }
  }
  if (settingsFile) {
    CopySeed(*settingsFile, SettingsFile());
  }
}

fs::path ReplayFolder::SettingsFile() const { return Path() / shell::kSettingsFileName; }

level::DataPaths ReplayFolder::PathsFor(const level::DataPaths& found) const {
  return {found.data, Path(), false, found.layouts};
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
