// The run folder that scripts/play.sh plays in: a copy of the shipped data that keeps the
// player's saved game and records when the shipped data changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary root with two sides: "ship" holds the shipped data, "run/files" the
// copy the player uses. Tests write either side, call Sync, then compare the run copy byte for
// byte.
class PlaySync : public ::testing::Test {
 protected:
  void SetUp() override {
    // The script is the Linux player's (scripts/play.sh); Windows has no bash to run it.
    if (std::system("bash -c true") != 0) {
      GTEST_SKIP() << "no bash to run scripts/play_sync.sh";
    }
    // The test's name in the path keeps tests out of each other's folders; what an interrupted run
    // left there is cleared before use.
    root_ =
        fs::temp_directory_path() /
        ("scrollin_play_sync_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "ship" / "level0");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Ship(const std::string& rel, const std::string& text) { Write(root_ / "ship" / rel, text); }
  void Play(const std::string& rel, const std::string& text) {
    Write(root_ / "run" / "files" / rel, text);
  }
  // A file that can't be opened reads as an empty string, so a missing copy shows up as a failed
  // comparison.
  std::string Run(const std::string& rel) const {
    std::ifstream in(root_ / "run" / "files" / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // A nonzero exit is a fatal failure, but ASSERT leaves only this helper; the calling test
  // carries on to its own checks.
  void Sync() {
    const std::string cmd = "bash '" + std::string(SCROLLIN_SOURCE_DIR) +
                            "/scripts/play_sync.sh' '" + (root_ / "ship").string() + "' '" +
                            (root_ / "run").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

 private:
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // Binary mode keeps "\n" as written, and the temporary stream closes at the end of the
    // statement, so the script finds the whole text on disk.
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path root_;
};

TEST_F(PlaySync, FirstUseCopiesEverything) {
  Ship("souradnice0.ini", "[X]\nx0=1\n");
  Ship("level0/ptak.bmp", "BM..");
  Sync();
  EXPECT_EQ(Run("souradnice0.ini"), "[X]\nx0=1\n");
  EXPECT_EQ(Run("level0/ptak.bmp"), "BM..");
}

TEST_F(PlaySync, UnchangedShippedDataLeavesThePlayersFilesAlone) {
  Ship("souradnice0.ini", "[X]\nx0=1\n");
  Sync();
  // The run copy now differs from the shipped file, though the shipped file itself hasn't changed:
  // that difference alone must not trigger a copy.
  Play("souradnice0.ini", "[X]\nx0=1\n[Rekord]\nDarky=9\n");
  Play("tirulena.ini", "[Souradnice]\nLevel=2\n");
  Sync();
  EXPECT_EQ(Run("souradnice0.ini"), "[X]\nx0=1\n[Rekord]\nDarky=9\n");
  EXPECT_EQ(Run("tirulena.ini"), "[Souradnice]\nLevel=2\n");
}

TEST_F(PlaySync, AChangedLayoutIsCopiedAgainWithThePlayersRecord) {
  struct Row {
    const char* name;
    const char* played;   // the run copy before the shipped file changes
    const char* shipped;  // the new shipped file
    const char* expected;
  };
  // In the first row x0=2 and [Y] come from the new shipped file and 12 from the played one.
  // Section and key match despite their lower case, and the shipped spelling stays.
  const Row rows[] = {
      {"record replaces the shipped one", "[X]\nx0=1\n[rekord]\ndarky=12\n",
       "[X]\nx0=2\n[Rekord]\nDarky=0\n[Y]\ny0=5\n", "[X]\nx0=2\n[Rekord]\nDarky=12\n[Y]\ny0=5\n"},
      {"record added to a layout without one", "[X]\nx0=1\n[Rekord]\nDarky=3\n", "[X]\nx0=2\n",
       "[X]\nx0=2\n[Rekord]\nDarky=3\n"},
      {"no record yet: the shipped file as it is", "[X]\nx0=1\n", "[X]\nx0=2\n[Rekord]\nDarky=0\n",
       "[X]\nx0=2\n[Rekord]\nDarky=0\n"},
  };
  for (const Row& row : rows) {
    // Rows share one folder, so each first syncs the old layout again; the later Ship then counts
    // as a change.
    Ship("souradnice1.ini", "[X]\nx0=1\n");
    Sync();
    Play("souradnice1.ini", row.played);
    Ship("souradnice1.ini", row.shipped);
    Sync();
    EXPECT_EQ(Run("souradnice1.ini"), row.expected) << row.name;
  }
}

TEST_F(PlaySync, TheSavedGameIsNeverReplacedButNewShippedFilesArrive) {
  Ship("souradnice0.ini", "[X]\n");
  Sync();
  // The player's save exists before any shipped file of that name, so the first shipped one must
  // not replace it either.
  Play("tirulena.ini", "[Souradnice]\nLevel=4\n");
  Ship("tirulena.ini", "[Souradnice]\nLevel=1\n");
  Ship("level0/slunko.jpg", "JPEG");
  Sync();
  EXPECT_EQ(Run("tirulena.ini"), "[Souradnice]\nLevel=4\n");
  EXPECT_EQ(Run("level0/slunko.jpg"), "JPEG");
}

TEST_F(PlaySync, AChangedPictureReplacesTheRunCopy) {
  Ship("level0/ptak.bmp", "old");
  Sync();
  // Both texts are three bytes long, so the size alone would not reveal the change.
  Ship("level0/ptak.bmp", "new");
  Sync();
  EXPECT_EQ(Run("level0/ptak.bmp"), "new");
}

}  // namespace
