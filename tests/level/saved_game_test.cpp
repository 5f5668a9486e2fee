/*
 * Saves and loads a game through the ini file tirulena.ini and checks the file's text, the six
 * numbers in the state and the log of sounds, messages and build steps. Put fills the state,
 * SaveGame writes it, and LoadGame reads it back and then builds the level, so what ExpectStock
 * sees after a load has been through the build's own rules for birds, health and score. The
 * remaining tests cover defaults for missing or unusable values, the refusal at level 0 and saves
 * that cannot be written.
 */
#include "level/saved_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/level/level_world.h"

namespace level {
namespace {

namespace fs = std::filesystem;
using game::GameState;
using level_test::BuildLog;
using level_test::InTempDir;
using level_test::LevelWorld;

// These three are whole lines as the recording services log them, compared exactly, so a changed
// name or an extra word fails the tests.
const std::string kRefusal = "message NothingToSave";
const std::string kWriteFailure = "message SaveFailed";
const std::string kCrow = "sound wait vranaHigh";

// The six numbers that a saved game holds.
struct Stock {
  // The members stand in the order of the file's keys, Hasla, HaslaActual, Strelnice, MegaHu, Pts
  // and Hlt, so a row can be read against the text of a save.
  int32_t level;
  int32_t counter;
  int32_t ammo;
  int32_t birdCount;
  int32_t score;
  int32_t health;
};

void Put(GameState& s, const Stock& v) {
  s.Level = static_cast<uint8_t>(v.level);
  s.LevelCounter = v.counter;
  s.Ammo = v.ammo;
  s.BirdCount = v.birdCount;
  s.Score = v.score;
  s.Health = v.health;
}

void ExpectStock(const GameState& s, const Stock& v, const std::string& row) {
  EXPECT_EQ(s.Level, v.level) << row;
  EXPECT_EQ(s.LevelCounter, v.counter) << row;
  EXPECT_EQ(s.Ammo, v.ammo) << row;
  EXPECT_EQ(s.BirdCount, v.birdCount) << row;
  EXPECT_EQ(s.Score, v.score) << row;
  EXPECT_EQ(s.Health, v.health) << row;
}

class SavedGameTest : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    // Needed because a portable save does not make this folder: without it SaveGame fails, as the
    // case "no folder files" shows.
    fs::create_directories(At("files"));
  }
};

TEST_F(SavedGameTest, LevelThreeRoundTrip) {
  LevelWorld saving(Paths());
  saving.w.controls.zvuky = false;  // the crow plays regardless
  Put(saving.s(), {3, 3, 5, 25, 950, 60});
  EXPECT_TRUE(SaveGame(saving.ctx, saving.paths, saving.files));
  EXPECT_EQ(saving.log(), std::vector<std::string>{kCrow});
  EXPECT_EQ(ReadText(At("files/tirulena.ini")),
            "[Souradnice]\nHasla=3\nHaslaActual=3\nStrelnice=5\nMegaHu=25\nPts=950\nHlt=60\n");

  // A second world starts with none of the saved values, so they can only have come from the file.
  LevelWorld loading(Paths());
  loading.w.controls.zvuky = false;
  loading.s().PlayerX = 301;
  loading.s().MenuStart = true;  // as the menu's load command leaves it
  EXPECT_TRUE(LoadGame(loading.ctx, loading.paths));
  std::vector<std::string> expected{kCrow, "reload 3", "backdrop"};
  EXPECT_EQ(loading.log(), expected) << "sound first, then the build, timers left alone";
  ExpectStock(loading.s(), {3, 3, 5, 25, 950, 60}, "loaded");
  EXPECT_EQ(game::BirdsInPlay(loading.s().BirdCount), 26);
  EXPECT_EQ(loading.s().PlayerX, 25) << "the level starts from its beginning";
  EXPECT_FALSE(loading.s().MenuStart);
}

// A load ends in a level 5 build, which adds five birds to the count just read, and the next save
// stores the larger one: 40 becomes 45, then 50, then 55.
TEST_F(SavedGameTest, EverySaveAndLoadAtLevelFiveAddsFiveBirds) {
  LevelWorld lw(Paths());
  Put(lw.s(), {5, 9, 3, 40, 100, 50});
  for (int32_t expected : {45, 50, 55}) {
    SaveGame(lw.ctx, lw.paths, lw.files);
    LoadGame(lw.ctx, lw.paths);
    EXPECT_EQ(lw.s().BirdCount, expected);
  }
}

// Outside portable mode the save goes to the player's folder, made on the first save, and the
// data folder is never written.
TEST_F(SavedGameTest, InstalledGameSavesInThePlayersFolder) {
  const level::DataPaths paths{At("files"), At("home/.local/share/scrollin"), false, {}};
  LevelWorld lw(paths);
  Put(lw.s(), {2, 2, 4, 20, 300, 70});
  SaveGame(lw.ctx, lw.paths, lw.files);
  EXPECT_EQ(ReadText(At("home/.local/share/scrollin/tirulena.ini")),
            "[Souradnice]\nHasla=2\nHaslaActual=2\nStrelnice=4\nMegaHu=20\nPts=300\nHlt=70\n");
  EXPECT_EQ(Listing(At("files")), "");
  // Readable by the player alone, as the settings' folder is, with the parents made for it
  // (where the system has permission bits).
  for (const char* folder : {"home", "home/.local", "home/.local/share/scrollin"}) {
    if (KeepsPermissionBits()) {
      EXPECT_EQ(fs::status(At(folder)).permissions(), fs::perms::owner_all) << folder;
    }
  }

  // Overwrites the state with other numbers, so the check below cannot pass on what was left from
  // before the save.
  Put(lw.s(), {0, 0, 7, 10, 0, 100});
  LoadGame(lw.ctx, lw.paths);
  ExpectStock(lw.s(), {2, 2, 4, 20, 300, 70}, "loaded from the player's folder");
}

TEST_F(SavedGameTest, SaveKeepsTheRestOfTheFile) {
  // Hasla in the other section must stay 99. The section and key are found in any letter case and
  // keep their spelling, the missing keys go to the end of the section, and the new lines take the
  // file's CRLF endings.
  WriteText(At("files/tirulena.ini"),
            "; my saves\r\n[Jine]\r\nHasla=99\r\n[SOURADNICE]\r\nhasla=1\r\nPoznamka=keep\r\n");
  LevelWorld lw(Paths());
  Put(lw.s(), {2, 2, 4, 20, -50, 5});
  SaveGame(lw.ctx, lw.paths, lw.files);
  EXPECT_EQ(ReadText(At("files/tirulena.ini")),
            "; my saves\r\n[Jine]\r\nHasla=99\r\n[SOURADNICE]\r\nhasla=2\r\nPoznamka=keep\r\n"
            "HaslaActual=2\r\nStrelnice=4\r\nMegaHu=20\r\nPts=-50\r\nHlt=5\r\n");
}

TEST_F(SavedGameTest, LoadTakesDefaultsAndKeepsTheRunningScoreAndHealth) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    // Missing keys give level 0, counter 0, ammo 7 and birds 15, hence 15 + 5 = 20 at level 5;
    // levels below 5 replace the count. Hasla is cut to a byte: 256 becomes 0, 261 becomes 5 and
    // -1 becomes 255, which is built as 5. Score and health stay at 1234 and 55 unless the file
    // gives a usable number or the level 0 build resets them.
    Stock loaded;      // after the level build
  };
  // The running game has Score 1234 and Health 55 when loading begins.
  const Case cases[] = {
      {"no file: a fresh level 0", nullptr, {0, 0, 7, 10, 0, 100}},
      {"no section", "[Jine]\nHasla=3\n", {0, 0, 7, 10, 0, 100}},
      {"no Pts keeps the score",
       "[Souradnice]\nHasla=2\nHaslaActual=4\nStrelnice=3\nMegaHu=1\nHlt=40\n",
       {2, 4, 3, 20, 1234, 40}},
      {"no Hlt keeps the health",
       "[Souradnice]\nHasla=4\nHaslaActual=4\nStrelnice=3\nPts=10\n",
       {4, 4, 3, 30, 10, 55}},
      {"level 5 without MegaHu", "[Souradnice]\nHasla=5\nPts=10\nHlt=1\n", {5, 0, 7, 20, 10, 1}},
      {"values that do not convert",
       "[Souradnice]\nHasla=5\nStrelnice=lots\nMegaHu=1.5\nPts=x\nHlt=9%\n",
       {5, 0, 7, 20, 1234, 55}},
      {"Hasla 256 is level 0", "[Souradnice]\nHasla=256\nHaslaActual=9\n", {0, 9, 7, 10, 0, 100}},
      {"Hasla 261 is level 5", "[Souradnice]\nHasla=261\nMegaHu=40\n", {5, 0, 7, 45, 1234, 55}},
      {"Hasla -1 is level 255, built as 5",
       "[Souradnice]\nHasla=-1\nMegaHu=40\n",
       {5, 0, 7, 45, 1234, 55}},
      {"Hasla 7 is built as 5", "[Souradnice]\nHasla=$7\nMegaHu=0\n", {5, 0, 7, 5, 1234, 55}},
      {"Hlt 0 gives 100", "[Souradnice]\nHasla=2\nHlt=0\n", {2, 0, 7, 20, 1234, 100}},
      {"a negative Hlt stays", "[Souradnice]\nHasla=2\nHlt=-20\n", {2, 0, 7, 20, 1234, -20}},
      {"names in any letter case",
       "[souradnice]\nHASLA=1\nhaslaactual=1\nSTRELNICE=2\nPTS=3\nhlt=4\n",
       {1, 1, 2, 15, 3, 4}},
  };
  for (const Case& c : cases) {
    fs::remove(At("files/tirulena.ini"));
    if (c.file != nullptr) {
      WriteText(At("files/tirulena.ini"), c.file);
    }
    LevelWorld lw(Paths());
    // The threes differ from the defaults for counter, ammo and birds, so a value wrongly kept
    // from the running game would show.
    Put(lw.s(), {3, 3, 3, 3, 1234, 55});
    // The result tells whether there was a file, not whether it held anything usable: one without
    // the section still gives true.
    EXPECT_EQ(LoadGame(lw.ctx, lw.paths), c.file != nullptr) << c.name;
    ExpectStock(lw.s(), c.loaded, c.name);
    EXPECT_EQ(lw.w.services.Lines("message"), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(lw.log().front(), kCrow) << c.name;
    EXPECT_EQ(c.file == nullptr ? "" : c.file, ReadText(At("files/tirulena.ini")))
        << c.name << ": loading never changes the file";
    // The comparison above sees empty text both for a missing file and for an empty one, so this
    // makes sure that loading did not create it.
    EXPECT_FALSE(fs::exists(At("files/tirulena.ini")) && c.file == nullptr) << c.name;
  }
}

TEST_F(SavedGameTest, SavingAtLevelZeroIsRefused) {
  for (bool fileExists : {true, false}) {
    // Differs from the state being saved, so even a partial write would show.
    const std::string before = "[Souradnice]\nHasla=4\nPts=700\n";
    fs::remove(At("files/tirulena.ini"));
    if (fileExists) {
      WriteText(At("files/tirulena.ini"), before);
    }
    LevelWorld lw(Paths());
    Put(lw.s(), {0, 0, 7, 10, 300, 100});
    EXPECT_FALSE(SaveGame(lw.ctx, lw.paths, lw.files));
    // A refused save stops before the crow, whereas a failed write shows its message and then
    // plays it.
    EXPECT_EQ(lw.log(), std::vector<std::string>{kRefusal}) << "no sound after the refusal";
    EXPECT_EQ(fs::exists(At("files/tirulena.ini")), fileExists);
    if (fileExists) {
      EXPECT_EQ(ReadText(At("files/tirulena.ini")), before);
    }
  }
}

TEST_F(SavedGameTest, FailedSaveShowsItsMessageAndChangesNothing) {
  const std::string before = "[Souradnice]\nHasla=4\nPts=700\n";
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; what they need comes
    // in as arguments.
    void (*prepare)(const fs::path& files, const std::string& before);
  };
  const Case cases[] = {
      {"read-only file",
       [](const fs::path& files, const std::string& text) {
         WriteText(files / "tirulena.ini", text);
         // On POSIX a rename over a read-only file needs write permission just on the folder, so a
         // writer that replaces files that way has to look at the file's own permission to fail
         // here.
         fs::permissions(files / "tirulena.ini", fs::perms::owner_read);
       }},
      {"files is not a folder",
       [](const fs::path& files, const std::string&) { WriteText(files, "not a folder"); }},
      {"no folder files", [](const fs::path&, const std::string&) {}},
      {"tirulena.ini is a folder",
       [](const fs::path& files, const std::string&) {
         // A folder under the save's own name can be neither read as a file nor replaced by one.
         fs::create_directories(files / "tirulena.ini");
       }},
  };
  for (const Case& c : cases) {
    // Clears what the case before left, which may be a plain file, a folder or a read-only file
    // inside one.
    RemoveAll(At("files"));
    c.prepare(At("files"), before);
    // Taken before the save, since the old text can be compared just where the case made a regular
    // file.
    const bool hadFile = fs::is_regular_file(At("files/tirulena.ini"));
    LevelWorld lw(Paths());
    lw.InPlay();
    const Stock stock{3, 3, 5, 25, 950, 60};
    Put(lw.s(), stock);
    EXPECT_FALSE(SaveGame(lw.ctx, lw.paths, lw.files)) << c.name;
    EXPECT_EQ(lw.log(), (std::vector<std::string>{kWriteFailure, kCrow})) << c.name;
    // No level is built and no number changes, so the player can go on and try again.
    ExpectStock(lw.s(), stock, c.name);
    if (hadFile) {
      EXPECT_EQ(ReadText(At("files/tirulena.ini")), before) << c.name;
    }
  }
}

}  // namespace
}  // namespace level
