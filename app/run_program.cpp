#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/run_program.h"
#include "game/printable.h"
#include "platform/os/files.h"
#include "platform/program.h"
#include "platform/system_folders.h"
#include "present/language_rule.h"
#include "present/text_catalogue.h"
#include "replay/command_line.h"
#include "shell/data_folder.h"
#include "shell/editor_session.h"
#include "shell/session.h"
#include "shell/settings.h"

namespace app {
namespace {

// Output by the C library's streams: the page has no iostreams (app/run_program.h).
void Print(std::FILE* to, const std::string& text) { std::fwrite(text.data(), 1, text.size(), to); }

std::optional<std::filesystem::path> AsPath(const std::optional<std::string>& text) {
  if (!text) {
    return std::nullopt;
  }
  return platform::PathFromUtf8(*text);
}

// The command line: play in the window (the default), record or replay there, or run a replay
// headless.
int RunCommandLine(const std::vector<std::string>& arguments, const ReplayRuns& runs) {
  replay::CommandLine line;
  try {
    line = replay::ParseCommandLine(arguments);
  } catch (const std::invalid_argument& e) {
    Print(stderr, std::string("scrollin: ") + e.what() + "\n(scrollin --help lists the options)\n");
    return 2;
  }
  // The help and the start-up error speak --lang, else the locale's language: the settings that
  // could say otherwise are in a folder not yet found. A headless run is Czech unless told, so
  // that it gives the same on every machine; the window's run settles its language once its
  // settings are read.
  const present::Language language =
      line.mode == replay::CommandLine::Mode::Headless
          ? line.headless.language.value_or(present::Language::Czech)
          : present::ChooseLanguage(line.headless.language, std::nullopt,
                                    present::MessagesLocale());
  switch (line.mode) {
    case replay::CommandLine::Mode::Help:
      Print(stdout, replay::UsageText(language));
      return 0;
    case replay::CommandLine::Mode::Version:
      Print(stdout, replay::VersionText());
      return 0;
    case replay::CommandLine::Mode::Headless:
    case replay::CommandLine::Mode::Window:
      break;
  }
  const bool replays =
      line.mode == replay::CommandLine::Mode::Headless || !line.headless.replayPath.empty();
  if ((replays && runs.replay == nullptr) ||
      (!line.headless.recordPath.empty() && runs.record == nullptr)) {
    Print(stderr, "scrollin: replays and recordings run in the installed program, not here\n");
    return 2;
  }
  shell::DataSearch search =
      shell::SystemDataSearch(AsPath(line.dataFolder), AsPath(line.userFolder));
  search.language = language;
  const shell::DataSearchResult found = shell::FindDataPaths(search);
  if (!found.paths) {
    Print(stderr, "scrollin: " + found.error + '\n');
    if (line.mode == replay::CommandLine::Mode::Window) {
      std::string text = found.looked.empty()
                             ? found.error
                             : std::string(present::Say(language, present::Text::NoDataFolder));
      for (const std::string& place : found.looked) {
        text += "\n" + place;
      }
      platform::ShowStartupErrorBox(std::string(present::Say(language, present::Text::CannotStart)),
                                    text);
    }
    return 1;
  }
  // A layout set plays in place of the shipped layouts; the settings stay where they were.
  level::DataPaths paths = *found.paths;
  if (line.levelsFolder) {
    std::error_code ec;
    const shell::LayoutSetResult set =
        shell::UseLayoutSet(paths, platform::PathFromUtf8(*line.levelsFolder),
                            std::filesystem::current_path(ec), language);
    if (!set.paths) {
      Print(stderr, "scrollin: " + set.error + '\n');
      if (line.mode == replay::CommandLine::Mode::Window) {
        platform::ShowStartupErrorBox(
            std::string(present::Say(language, present::Text::CannotStart)), set.error);
      }
      return 1;
    }
    paths = *set.paths;
  }
  // A replay never sees the player's folders; it plays in a folder of its own.
  if (replays) {
    return runs.replay(line, paths);
  }
  const std::filesystem::path settingsFile =
      shell::SettingsFileFor(AsPath(line.settingsFile), *found.paths, line.userFolder.has_value());
  shell::RemoveStaleTempFiles(*found.paths, settingsFile);
  if (line.levelsFolder) {
    shell::RemoveStaleTempFiles(paths, {});
  }
  // The editor saves into the player's own folder, whatever set is played.
  if (line.edit) {
    return shell::EditInWindow(shell::WindowOptionsFor(line.headless, *found.paths, settingsFile),
                               platform::PathFromUtf8(line.editLayout));
  }
  if (line.headless.recordPath.empty()) {
    return shell::PlayInWindow(shell::WindowOptionsFor(line.headless, paths, settingsFile));
  }
  return runs.record(line.headless, paths, settingsFile);
}

}  // namespace

// Running out of memory is the usual fault that escapes (a surface or a picture that cannot be
// made under a tight limit).
int RunProgram(int argc, char** argv, const ReplayRuns& runs) {
  try {
    return RunCommandLine(platform::StartProgram(argc, argv), runs);
  } catch (const std::bad_alloc&) {
    Print(stderr, "scrollin: out of memory\n");
  } catch (const std::exception& e) {
    Print(stderr, "scrollin: " + game::EscapeControls(e.what()) + '\n');
  }
  return 1;
}

}  // namespace app
