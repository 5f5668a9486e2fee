#include "shell/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/os/files.h"
#include "present/presentation.h"
#include "tests/system/system.h"

// The search for the data folder and the player's folder, on folder trees made by the test.
namespace shell {
namespace {

namespace fs = std::filesystem;

class DataFolderSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test_system::MakeTempFolder("scrollin-search");
    // The places of a search: a working folder, a program in prefix/bin with its installed data
    // in prefix/share/scrollin/files, and the configured prefix elsewhere.
    search_.language = present::Language::English;
    search_.workingFolder = root_ / "work";
    search_.programFolder = root_ / "prefix" / "bin";
    search_.installedFromProgram = "../share/scrollin/files";
    search_.installedFolder = root_ / "configured" / "files";
    search_.playerFolder = [this] { return player_; };
    fs::create_directories(search_.workingFolder);
    fs::create_directories(*search_.programFolder);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A folder holding every file of the catalogue (empty files: the search only looks for them).
  fs::path MakeData(const fs::path& folder) {
    for (const fs::path& file : present::CatalogueFiles()) {
      fs::create_directories((folder / file).parent_path());
      std::ofstream(folder / file).put('x');
    }
    return folder;
  }
  fs::path Working() const { return search_.workingFolder / "files"; }
  fs::path NextToProgram() const { return root_ / "prefix" / "share" / "scrollin" / "files"; }

  fs::path root_;
  DataSearch search_;
  std::optional<fs::path> player_ = fs::path("/home/player/.local/share/scrollin");
};

struct Expected {
  fs::path data;
  fs::path user;
  bool portable;
};

void ExpectFound(const DataSearchResult& r, const Expected& e, const std::string& row) {
  ASSERT_TRUE(r.paths.has_value()) << row << ": " << r.error;
  EXPECT_EQ(r.paths->data, e.data) << row;
  EXPECT_EQ(r.paths->user, e.user) << row;
  EXPECT_EQ(r.paths->portable, e.portable) << row;
}

TEST_F(DataFolderSearch, TakesTheFirstCompleteFolderInItsOrder) {
  const fs::path player = *player_;
  const fs::path option = MakeData(root_ / "option");
  const fs::path variable = MakeData(root_ / "variable");
  MakeData(search_.installedFolder);
  ExpectFound(FindDataPaths(search_), {search_.installedFolder, player, false}, "configured");

  MakeData(NextToProgram());
  ExpectFound(FindDataPaths(search_), {NextToProgram(), player, false}, "next to the program");

  MakeData(Working());
  ExpectFound(FindDataPaths(search_), {Working(), Working(), true}, "portable");

  search_.userOption = root_ / "mine";
  ExpectFound(FindDataPaths(search_), {Working(), root_ / "mine", false}, "portable, --user-dir");

  // Started in the source checkout, whose data folder is under version control.
  search_.userOption.reset();
  search_.checkoutData = root_ / "work" / "." / "files";
  ExpectFound(FindDataPaths(search_), {Working(), player, false}, "the checkout's data");
  search_.checkoutData = MakeData(root_ / "checkout");
  ExpectFound(FindDataPaths(search_), {Working(), Working(), true}, "a copy of the checkout's");
  search_.userOption.reset();

  search_.dataVariable = variable;
  ExpectFound(FindDataPaths(search_), {variable, player, false}, "SCROLLIN_DATA");

  search_.dataOption = "../option";  // relative to the working folder
  ExpectFound(FindDataPaths(search_), {search_.workingFolder / "../option", player, false},
              "--data");
  EXPECT_EQ(fs::canonical(FindDataPaths(search_).paths->data), fs::canonical(option));
}

TEST_F(DataFolderSearch, PassesOverIncompleteFoldersButNotNamedOnes) {
  MakeData(NextToProgram());
  MakeData(Working());
  // A "files" folder of something else in the working folder is not the game's.
  const fs::path missing = present::CatalogueFiles().back();
  fs::remove(Working() / missing);
  ExpectFound(FindDataPaths(search_), {NextToProgram(), *player_, false}, "incomplete ./files");

  // A folder the player named is used or refused, never passed over.
  const fs::path named = MakeData(root_ / "named");
  fs::remove(named / "sounds" / missing.filename());
  search_.dataVariable = named;
  DataSearchResult r = FindDataPaths(search_);
  EXPECT_FALSE(r.paths.has_value());
  EXPECT_NE(r.error.find(named.string() + " (SCROLLIN_DATA: no " + missing.generic_string() + ")"),
            std::string::npos)
      << r.error;
  EXPECT_EQ(r.error.find(NextToProgram().string()), std::string::npos) << r.error;
}

TEST_F(DataFolderSearch, NoFolderNamesEveryPlaceLookedAtOnOneLine) {
  std::ofstream(Working()) << "a file, not a folder";
  const DataSearchResult r = FindDataPaths(search_);
  ASSERT_FALSE(r.paths.has_value());
  EXPECT_EQ(r.error, "no data folder found; looked in " + Working().string() +
                         " (working folder: not a folder); " + NextToProgram().string() +
                         " (next to the program: not found); " + search_.installedFolder.string() +
                         " (installed: not found)");
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
  EXPECT_EQ(r.looked.size(), 3u);

  // The same line in the language asked for.
  search_.language = present::Language::German;
  EXPECT_EQ(FindDataPaths(search_).error,
            "kein Datenordner gefunden; gesucht in " + Working().string() +
                " (Arbeitsordner: kein Ordner); " + NextToProgram().string() +
                " (neben der Programmdatei: nicht gefunden); " + search_.installedFolder.string() +
                " (installiert: nicht gefunden)");
}

TEST_F(DataFolderSearch, WithoutAPlayerFolderOnlyPortableOrNamedFoldersWork) {
  player_.reset();
  MakeData(NextToProgram());
  const DataSearchResult r = FindDataPaths(search_);
  EXPECT_FALSE(r.paths.has_value());
  EXPECT_NE(r.error.find("--user-dir"), std::string::npos) << r.error;

  search_.userOption = root_ / "mine";
  ExpectFound(FindDataPaths(search_), {NextToProgram(), root_ / "mine", false}, "--user-dir");
  search_.userOption.reset();
  MakeData(Working());
  ExpectFound(FindDataPaths(search_), {Working(), Working(), true}, "portable");
}

// A folder's name can carry any bytes: the message shows its letters as they are, in the whole
// path (the backslashes of a Windows one too), and its control bytes escaped, never raw on a
// terminal.
TEST_F(DataFolderSearch, ANamedFolderIsShownWithItsLettersAndItsControlBytesEscaped) {
  struct Row {
    std::string name;  // UTF-8, as the command line brings it
    present::Language language;
    std::string shown;  // after the working folder
  };
  const Row rows[] = {
      {"x\x1b[31mRED\x07", present::Language::English, "x\\x1b[31mRED\\x07 (--data: not found)"},
      {"Hráč", present::Language::Czech, "Hráč (--data: nenalezena)"},
  };
  const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
  for (const Row& row : rows) {
    search_.dataOption = platform::PathFromUtf8(row.name);
    search_.language = row.language;
    const DataSearchResult r = FindDataPaths(search_);
    ASSERT_FALSE(r.paths.has_value()) << row.shown;
    ASSERT_EQ(r.looked.size(), 1u) << row.shown;
    EXPECT_EQ(r.looked[0], platform::Utf8(search_.workingFolder) + separator + row.shown);
  }
}

// SCROLLIN_DATA as the system holds it: on Windows a folder with diacritics survives only when the
// variable is read wide.
TEST_F(DataFolderSearch, TheVariableNamesAFolderWithItsLettersOrNothingWhenEmpty) {
  const fs::path named = root_ / platform::PathFromUtf8("Hráčova data");
  {
    test_system::ScopedEnv variable("SCROLLIN_DATA", platform::Utf8(named));
    EXPECT_EQ(SystemDataSearch(std::nullopt, std::nullopt).dataVariable, named);
  }
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(""), std::optional<std::string>()}) {
    test_system::ScopedEnv variable("SCROLLIN_DATA", value);
    EXPECT_EQ(SystemDataSearch(std::nullopt, std::nullopt).dataVariable, std::nullopt);
  }
}

TEST(PlayersFileNames, AreTheSaveTheRecordsAndTheSettings) {
  for (const char* name : {"tirulena.ini", "souradnice0.ini", "souradnice12.ini", "settings.ini"}) {
    EXPECT_TRUE(IsPlayersFileName(name)) << name;
  }
  for (const char* name : {"notes.txt", "souradnice.ini", "souradnicex.ini", "souradnice0.ini.bak",
                           "Tirulena.ini", "tirulena.ini.tmp1-0", ""}) {
    EXPECT_FALSE(IsPlayersFileName(name)) << name;
  }
}

// A write killed half-way leaves a temporary file in the folder it wrote, the saves folder or
// the settings file's; both are cleaned at start-up, of the game's own names only.
TEST_F(DataFolderSearch, StartUpCleansEveryFolderTheGameWritesOfItsOwnFilesOnly) {
  const std::string dead = std::to_string(test_system::EndedProcessId());
  const fs::path saves = root_ / "saves";
  const fs::path config = root_ / "config";
  fs::create_directories(saves);
  fs::create_directories(config);
  for (const fs::path& file :
       {saves / (".tirulena.ini.tmp" + dead + "-0"), saves / (".souradnice3.ini.tmp" + dead + "-2"),
        config / (".settings.ini.tmp" + dead + "-1"), saves / (".notes.txt.tmp" + dead + "-1"),
        config / (".notes.txt.tmp" + dead + "-1"), config / "settings.ini"}) {
    std::ofstream(file) << "x";
  }
  RemoveStaleTempFiles(level::DataPaths{root_ / "data", saves, false, {}}, config / "settings.ini");
  EXPECT_FALSE(fs::exists(saves / (".tirulena.ini.tmp" + dead + "-0")));
  EXPECT_FALSE(fs::exists(saves / (".souradnice3.ini.tmp" + dead + "-2")));
  EXPECT_FALSE(fs::exists(config / (".settings.ini.tmp" + dead + "-1")));
  EXPECT_TRUE(fs::exists(saves / (".notes.txt.tmp" + dead + "-1")));
  EXPECT_TRUE(fs::exists(config / (".notes.txt.tmp" + dead + "-1")));
  EXPECT_TRUE(fs::exists(config / "settings.ini"));
}

}  // namespace
}  // namespace shell
