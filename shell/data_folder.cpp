/*
 * Decides at start-up which folder the game reads its data from and which one it writes the
 * player's files to. SystemDataSearch gathers the process's environment into a DataSearch, and
 * FindDataPaths walks an ordered list of candidate folders until Fault finds nothing wrong with
 * one. UseLayoutSet can then redirect the paths found to a layout set. IsPlayersFileName is the
 * filter that keeps RemoveStaleTempFiles to the game's own names in the player's folder. Failures
 * to find a folder come back as text in the result's error.
 */
#include "shell/data_folder.h"

#include <system_error>
#include <utility>
#include <vector>

#include "game/printable.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/os/files.h"
#include "platform/system_folders.h"
#include "present/presentation.h"
#include "present/text_catalogue.h"
#include "shell/settings.h"

namespace shell {

namespace {

namespace fs = std::filesystem;

// What is wrong with a folder as the data folder: "" when it holds the whole catalogue.
std::string Fault(const fs::path& folder, present::Language language) {
  using present::Say;
  using present::Text;
  // The overloads taking an error code return false on failure instead of throwing, so a folder
  // that cannot be examined is reported as a fault and the search can go on.
  std::error_code ec;
  if (!fs::exists(folder, ec)) {
    return std::string(Say(language, Text::FolderNotFound));
  }
  if (!fs::is_directory(folder, ec)) {
    return std::string(Say(language, Text::NotAFolder));
  }
  for (const fs::path& file : present::CatalogueFiles()) {
    // The catalogue finds its files without regard to letter case; so does this check.
    if (!fs::is_regular_file(platform::ResolveCaseInsensitive(folder / file), ec)) {
      return Say(language, Text::FileMissing, {file.generic_string()});
    }
  }
  return "";
}

}  // namespace

DataSearchResult FindDataPaths(const DataSearch& search) {
  auto absolute = [&search](const fs::path& path) {
    return path.is_absolute() ? path : search.workingFolder / path;
  };
  const auto said = [&search](present::Text text) {
    return std::string(present::Say(search.language, text));
  };
  struct Candidate {
    fs::path folder;
    std::string source;
    bool explicitChoice;
    bool portable;
  };
  // An explicit choice becomes the sole candidate, so the default places are not tried after it
  // fails; the option hides the variable completely.
  std::vector<Candidate> candidates;
  if (search.dataOption) {
    candidates.push_back({absolute(*search.dataOption), "--data", true, false});
  } else if (search.dataVariable) {
    candidates.push_back({absolute(*search.dataVariable), "SCROLLIN_DATA", true, false});
  } else {
    candidates.push_back(
        {search.workingFolder / "files", said(present::Text::WorkingFolder), false, true});
    if (search.programFolder) {
      candidates.push_back(
          {(*search.programFolder / search.installedFromProgram).lexically_normal(),
           said(present::Text::NextToProgram), false, false});
    }
    candidates.push_back(
        {search.installedFolder, said(present::Text::InstalledFolder), false, false});
  }

  DataSearchResult result;
  std::string looked;
  for (const Candidate& c : candidates) {
    const std::string fault = Fault(c.folder, search.language);
    if (fault.empty()) {
      std::error_code ec;
      // If the comparison fails, equivalent gives false and the folder is not taken for the
      // checkout.
      const bool checkout =
          c.portable && search.checkoutData && fs::equivalent(c.folder, *search.checkoutData, ec);
      const bool allowed = !search.portableAllowed || search.portableAllowed(c.folder);
      // The user path starts as the data folder and stays so only in portable mode. For the
      // checkout's own "files", c.portable is true but checkout is too, so portable becomes false
      // and the player's folder is asked for below.
      level::DataPaths paths{c.folder, c.folder, c.portable && !checkout && allowed, {}};
      if (search.userOption) {
        paths.user = absolute(*search.userOption);
        paths.portable = false;
      } else if (!paths.portable) {
        std::optional<fs::path> player = search.playerFolder ? search.playerFolder() : std::nullopt;
        if (!player) {
          // A good data folder is not enough: without a place for the player's files the search
          // ends with an error and no paths.
          result.error = said(present::Text::NoPlayerFolder);
          return result;
        }
        paths.user = *player;
      }
      result.paths = std::move(paths);
      return result;
    }
    result.looked.push_back(game::EscapeControls(platform::Utf8(c.folder)) + " (" + c.source +
                            ": " + game::EscapeControls(fault) + ")");
    looked += (looked.empty() ? "" : "; ") + result.looked.back();
    if (c.explicitChoice) {
      break;
    }
  }
  result.error = present::Say(search.language, present::Text::NoDataFolderLine, {looked});
  return result;
}

LayoutSetResult UseLayoutSet(const level::DataPaths& found, const fs::path& folder,
                             const fs::path& workingFolder, present::Language language) {
  std::error_code ec;
  const fs::path whole = folder.is_absolute() ? folder : workingFolder / folder;
  // The same folder by whatever name it is given (a link, "..") keeps the same records.
  fs::path set = fs::weakly_canonical(whole, ec);
  // Falling back to the textual form still removes "." and ".." but does not follow links.
  if (ec) {
    set = whole.lexically_normal();
  }
  LayoutSetResult result;
  if (level::LayoutNumbers(set).empty()) {
    result.error = present::Say(language, present::Text::NoLayoutSet,
                                {game::EscapeControls(platform::Utf8(folder))});
    return result;
  }
  result.paths = level::ForLayoutSet(found, set);
  return result;
}

DataSearch SystemDataSearch(std::optional<fs::path> dataOption,
                            std::optional<fs::path> userOption) {
  DataSearch search;
  search.dataOption = std::move(dataOption);
  search.userOption = std::move(userOption);
  search.dataVariable = platform::EnvironmentPath("SCROLLIN_DATA");
  std::error_code ec;
  search.workingFolder = fs::current_path(ec);
  search.programFolder = platform::ProgramFolder();
  search.installedFromProgram = SCROLLIN_DATA_FROM_PROGRAM;
  search.installedFolder = SCROLLIN_INSTALLED_DATA;
#ifdef SCROLLIN_CHECKOUT_DATA
  search.checkoutData = fs::path(SCROLLIN_CHECKOUT_DATA);
#endif
  // Passed as a function, not called here, so the system's folder is looked up only if the search
  // needs it.
  search.playerFolder = [] { return platform::PlayerFolder("scrollin"); };
  search.portableAllowed = platform::PortableAllowed;
  return search;
}

bool IsPlayersFileName(std::string_view name) {
  constexpr std::string_view kRecord = "souradnice";
  constexpr std::string_view kIni = ".ini";
  if (name == "tirulena.ini" || name == kSettingsFileName) {
    return true;
  }
  // The length test demands at least one character between prefix and suffix and keeps the
  // unsigned subtraction below from wrapping. "souradnice.ini" is refused; "souradnice12.ini" has
  // 16 characters, leaving 16 - 10 - 4 = 2, the "12" that must be all digits.
  if (name.size() <= kRecord.size() + kIni.size() || !name.starts_with(kRecord) ||
      !name.ends_with(kIni)) {
    return false;
  }
  const std::string_view number = name.substr(kRecord.size(), name.size() - kRecord.size() - 4);
  return number.find_first_not_of("0123456789") == std::string_view::npos;
}

void RemoveStaleTempFiles(const level::DataPaths& paths, const fs::path& settingsFile) {
  platform::RemoveStaleTempFiles(paths.user, IsPlayersFileName);
  // The settings file may have a name or folder of its own, so it gets a second pass that matches
  // exactly that name. A bare file name has an empty parent path, which is read as the current
  // folder.
  if (!settingsFile.empty()) {
    const fs::path name = settingsFile.filename();
    platform::RemoveStaleTempFiles(
        settingsFile.parent_path().empty() ? fs::path(".") : settingsFile.parent_path(),
        [&name](std::string_view file) { return file == name.string(); });
  }
}

}  // namespace shell
