#include "replay/replay_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/os/files.h"
#include "shell/settings.h"
#include "tests/level/temp_dir.h"
#include "tests/system/system.h"

// A replay plays in a folder of its own, seeded from the folders the command line names.
namespace replay {
namespace {

namespace fs = std::filesystem;

class ReplayFolderTest : public level_test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    fs::create_directories(At("tmp"));
    tmp_.emplace(test_system::TempFolderVariable(), platform::Utf8(At("tmp")));
    WriteText(At("mine/tirulena.ini"),
              "[Souradnice]\nHasla=3\nHaslaActual=3\nStrelnice=5\nMegaHu=25\nPts=950\nHlt=60\n");
    WriteText(At("mine/souradnice2.ini"), "[Rekord]\nDarky=40\n");
    WriteText(At("mine/settings.ini"), "[settings]\nvolume=10\n");
    WriteText(At("mine/notes.txt"), "the player's own\n");
    WriteText(At("chosen.ini"), "[settings]\nlanguage=en\n");
  }
  void TearDown() override {
    tmp_.reset();
    InTempDir::TearDown();
  }

  // Names and contents of a folder's files.
  static std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      files[entry.path().filename().string()] = ReadText(entry.path());
    }
    return files;
  }

  std::optional<test_system::ScopedEnv> tmp_;
};

TEST_F(ReplayFolderTest, StartsWithTheGamesFilesOfTheNamedFoldersAndIsGoneAfter) {
  fs::path made;
  {
    const ReplayFolder empty(std::nullopt, std::nullopt);
    EXPECT_EQ(Listing(empty.Path()), "");
    if (KeepsPermissionBits()) {
      EXPECT_EQ(fs::status(empty.Path()).permissions(), fs::perms::owner_all);
    }
    const ReplayFolder seeded(At("mine"), At("chosen.ini"));
    made = seeded.Path();
    EXPECT_NE(made, empty.Path());
    EXPECT_EQ(made.parent_path(), At("tmp"));
    // Only the game's own files; --settings over the folder's settings.ini.
    EXPECT_EQ(Listing(made), "settings.ini souradnice2.ini tirulena.ini");
    EXPECT_EQ(ReadText(seeded.SettingsFile()), "[settings]\nlanguage=en\n");
    const level::DataPaths paths = seeded.PathsFor(level::DataPaths::Portable(At("files")));
    EXPECT_EQ(paths.data, At("files"));
    EXPECT_EQ(paths.user, made);
    EXPECT_FALSE(paths.portable);
  }
  EXPECT_EQ(Listing(At("tmp")), "");
}

// Load in a replay finds the save of --user-dir; saving over it and finishing a level leave the
// folder as it was.
TEST_F(ReplayFolderTest, AReplayLoadsTheNamedSaveAndWritesNothingBack) {
  fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", At("files"), fs::copy_options::recursive);
  // Down to "load" and choose it; the menu's save item then writes over the save.
  WriteText(At("load.replay"),
            "scrollin-replay 1\nseed 7\n0 K down\n2 K -\n3 K down\n5 K -\n6 K b2\n7 K -\n"
            "9 key esc\n12 K down\n14 K -\n15 K b2\n16 K -\n40 end\n");
  const auto before = Files(At("mine"));
  const replay::CommandLine line =
      replay::ParseCommandLine({"--headless", "--replay", At("load.replay").string(), "--dump",
                                "--user-dir", At("mine").string(), "--events"});
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunReplay(line, {At("files"), At("mine"), false, {}}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("\nLevel=3\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\nScore=950\n"), std::string::npos) << out.str();
  EXPECT_EQ(Files(At("mine")), before);
  EXPECT_EQ(Listing(At("tmp")), "");
}

}  // namespace
}  // namespace replay
