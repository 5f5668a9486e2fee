// Layout sets: which file each level of a set reads, and where a set's records go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/data_paths.h"
#include "level/ini.h"
#include "level/level.h"
#include "platform/os/files.h"
#include "tests/level/level_world.h"
#include "tests/level/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using level::DataPaths;
using level_test::InTempDir;
using level_test::LevelWorld;

class LayoutSetTest : public InTempDir {
 protected:
  // A set of layout files whose platform 1 starts at 100 times its file's number plus 100, so
  // that a build shows which file it read.
  fs::path MakeSet(const std::string& name, const std::vector<int>& files) {
    const fs::path set = At(name);
    fs::create_directories(set);
    for (int n : files) {
      const std::string x = std::to_string(100 * n + 100);
      WriteText(level::LayoutPath(set, static_cast<uint8_t>(n)),
                "[X]\nx1=" + x + "\n[Y]\ny1=200\n[X2]\nx1=" + x + "0\n");
    }
    return set;
  }
  DataPaths Installed() const { return {At("data"), At("home"), false, {}}; }
};

TEST_F(LayoutSetTest, EachLevelReadsItsFileOrTheNearestLowerOne) {
  struct Case {
    std::vector<int> files;
    std::vector<int> readForLevel;  // levels 0 to 5
  };
  const Case cases[] = {
      {{0, 1}, {0, 1, 1, 1, 1, 1}},  // plays like the shipped game
      {{0}, {0, 0, 0, 0, 0, 0}},     // one layout at every level
      {{1, 3}, {1, 1, 1, 3, 3, 3}},  // below the lowest: the lowest
      {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
      {{5}, {5, 5, 5, 5, 5, 5}},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(row));
    const fs::path set = MakeSet("set" + std::to_string(row++), c.files);
    const DataPaths paths = level::ForLayoutSet(Installed(), set);
    std::vector<uint8_t> numbers(c.files.begin(), c.files.end());
    EXPECT_EQ(level::LayoutNumbers(set), numbers);
    for (uint8_t n = 0; n <= level::kLastLevel; ++n) {
      EXPECT_EQ(level::LayoutFile(paths, n), level::LayoutPath(set, c.readForLevel[n]))
          << "level " << int{n};
      // The level build reads that file.
      LevelWorld lw(paths);
      lw.s().Level = n;
      level::CREATELEVEL(lw.ctx, lw.paths, n);
      EXPECT_EQ(lw.s().Platforms[1].X, 100 * c.readForLevel[n] + 100) << "level " << int{n};
    }
  }
  // The shipped layouts are read as they always were: file 0, then file 1 for every later level.
  EXPECT_EQ(level::LayoutFile(Installed(), 3), At("data") / "souradnice3.ini");
}

TEST_F(LayoutSetTest, OnlyLayoutFilesOfTheSixLevelsCount) {
  const fs::path set = MakeSet("odd", {});
  WriteText(set / "souradnice6.ini", "[X]\n");
  WriteText(set / "souradnice01.ini", "[X]\n");
  WriteText(set / "Souradnice2.txt", "[X]\n");
  fs::create_directories(set / "souradnice3.ini");
  EXPECT_TRUE(level::LayoutNumbers(set).empty());
  EXPECT_TRUE(level::LayoutNumbers(At("not there")).empty());
  WriteText(set / "souradnice4.ini", "");
  EXPECT_EQ(level::LayoutNumbers(set), (std::vector<uint8_t>{4}));
}

TEST_F(LayoutSetTest, EachSetHasItsOwnFolderUnderThePlayers) {
  const fs::path user = At("home");
  const fs::path a = level::SetUserFolder(user, At("friends/levels"));
  const fs::path b = level::SetUserFolder(user, At("mine/levels"));
  EXPECT_EQ(a.parent_path(), user / "sets");
  EXPECT_EQ(a.filename().string().substr(0, 7), "levels-");
  EXPECT_EQ(a.filename().string().size(), 7u + 16u);
  EXPECT_NE(a, b) << "two sets of one name stay apart";
  // One folder however it is spelled.
  EXPECT_EQ(level::SetUserFolder(user, At("friends/./levels/")), a);
  EXPECT_EQ(level::SetUserFolder(user, At("friends/x/../levels")), a);
  // Names made safe for a file name.
  const std::string odd =
      level::SetUserFolder(user, At(platform::PathFromUtf8("Moje úrovně: 1"))).filename().string();
  EXPECT_EQ(odd.substr(0, odd.size() - 17), "Moje___rovn____1");
  EXPECT_EQ(level::SetUserFolder(user, fs::path("/")).filename().string().substr(0, 4), "set-");
}

TEST_F(LayoutSetTest, ASetsRecordGoesToItsOwnFolderNeverToTheSetOrTheShippedRecords) {
  const fs::path set = MakeSet("friend", {0});
  const std::string layout = ReadText(set / "souradnice0.ini");
  // Whether the game found its data installed or portable, a set's records are its own.
  for (const DataPaths& found : {Installed(), DataPaths::Portable(At("files"))}) {
    SCOPED_TRACE(found.portable ? "portable" : "installed");
    fs::create_directories(At("files"));
    const DataPaths paths = level::ForLayoutSet(found, set);
    EXPECT_FALSE(paths.portable);
    EXPECT_EQ(paths.user, level::SetUserFolder(found.user, set));
    LevelWorld lw(paths);
    lw.InPlay();
    lw.s().Score = 450;
    level::KonecLevelu(lw.ctx, lw.paths, lw.files, 0);
    EXPECT_EQ(level::ReadString(level::LayoutPath(paths.user, 0), "Rekord", "Darky"), "9");
    EXPECT_FALSE(fs::exists(level::LayoutPath(found.user, 0))) << "the shipped level's record";
    EXPECT_EQ(ReadText(set / "souradnice0.ini"), layout);
    EXPECT_EQ(Listing(set), "souradnice0.ini");
  }
}

}  // namespace
