/*
 * Checks which paths a headless run may use for its recording and screenshots. The fixture builds
 * a folder of files and links and makes it the working directory, so the tests can give short
 * relative names. Most cases go through one table that calls UnsafeOutput and compares its answer,
 * either no value for acceptable outputs or the exact refusal text. The later tests vary the
 * protected folders, then go through RunHeadless and OutputsSafe to check the status, the error
 * line and that the files are untouched.
 */
#include "replay/output_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "replay/headless.h"
#include "tests/platform/media_fixtures.h"
#include "tests/system/system.h"

namespace {

namespace fs = std::filesystem;
using replay::HeadlessOptions;

// Just the head of a picture, with no image behind it. That is enough for shot.png to count as a
// PNG that a new screenshot may replace.
const std::vector<uint8_t> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A working directory holding the data folder, the player's saved game, a recording, a
// screenshot and a few links.
class OutputPaths : public ::testing::Test {
 protected:
  // Leaves the process in the temporary folder, so relative names in the tests, and fs::absolute
  // of them, resolve there.
  void SetUp() override {
    folder.Write("files/souradnice0.ini", Bytes("[X]\nx0=470\n"));
    folder.Write("files/tirulena.ini", Bytes("[Stav]\nLevel=3\n"));
    folder.Write("old.replay", Bytes("scrollin-replay 1\nseed 5\n0 end\n"));
    folder.Write("shot.png", kPng);
    folder.Write("notes.txt", Bytes("the player's own notes\n"));
    folder.Write("empty", {});
    fs::create_directories(folder.Root() / "sub");
    if (links) {
      fs::create_symlink(folder.Root() / "notes.txt", folder.Root() / "to_notes");
      // A relative link target is resolved from the folder that holds the link, not from the
      // working directory. Its file is never created, so the link dangles.
      fs::create_symlink("files/not_yet.png", folder.Root() / "dangling_into_files");
      fs::create_directory_symlink(folder.Root() / "files", folder.Root() / "data");
      fs::create_symlink("old.replay", folder.Root() / "to_old");
      fs::create_symlink("new_shot.png", folder.Root() / "to_new_shot");
    }
    // Made even where symbolic links are not allowed, so the hard link row of the table has no
    // throughLinks mark.
    fs::create_hard_link(folder.Root() / "shot.png", folder.Root() / "hard.png");
    old_ = fs::current_path();
    fs::current_path(folder.Root());
  }
  // Goes back before the folder member is destroyed, so the process is not left standing in a
  // temporary directory that is being removed.
  void TearDown() override { fs::current_path(old_); }

  // Must stay declared before `links`, whose initializer calls folder.Root(); members are
  // initialized in declaration order.
  media_fixtures::TempFolder folder;
  // Symbolic links, where this user may make them.
  const bool links = test_system::MakesSymlinks(folder.Root());

 private:
  fs::path old_;
};

// Screenshots get ticks 0, 10, 20 and so on in list order. An empty `record` stands for a run
// without a recording.
replay::HeadlessOptions Outputs(const std::string& record, const std::vector<std::string>& shots) {
  replay::HeadlessOptions options;
  options.recordPath = record;
  for (size_t i = 0; i < shots.size(); ++i) {
    options.screenshots.push_back({i * 10, shots[i]});
  }
  return options;
}

TEST_F(OutputPaths, EachOutputReplacesOnlyItsOwnKindOutsideTheDataFolderAndNoTwoShareAFile) {
  struct Row {
    const char* what;
    replay::HeadlessOptions options;
    std::optional<std::string> refusal;
    // Set on rows that name a symbolic link, which SetUp may not have been able to create.
    bool throughLinks = false;
  };
  const std::string notReplay = ": will not replace a file that is not a replay file";
  const std::string notPng = ": will not replace a file that is not a PNG picture";
  // When several rules apply, the expected text shows which one answers. For old.replay with x.png
  // and to_old, the last is both the recording's file and not a PNG, and the PNG refusal is the
  // one reported. When two outputs share a file, the later one is refused and the earlier one
  // named.
  const Row rows[] = {
      {"new files", Outputs("new.replay", {"a.png", "b.png"}), std::nullopt},
      {"files of their own kind", Outputs("old.replay", {"shot.png"}), std::nullopt},
      {"an old recording through a link", Outputs("to_old", {}), std::nullopt, true},
      {"an empty file", Outputs("empty", {}), std::nullopt},
      {"the player's notes", Outputs("notes.txt", {}), "--record notes.txt" + notReplay},
      {"a link to them", Outputs("to_old", {"to_notes"}), "--screenshot to_notes" + notPng, true},
      {"a screenshot over a recording", Outputs("", {"old.replay"}),
       "--screenshot old.replay" + notPng},
      {"a recording over a screenshot", Outputs("shot.png", {}), "--record shot.png" + notReplay},
      {"a folder", Outputs("sub", {}), "--record sub" + notReplay},
      {"the saved game", Outputs("files/tirulena.ini", {}),
       "--record files/tirulena.ini: will not write inside files"},
      {"a new file in the data folder", Outputs("", {"files/new.png"}),
       "--screenshot files/new.png: will not write inside files"},
      {"another spelling", Outputs("sub/../files/./x.replay", {}),
       "--record sub/../files/./x.replay: will not write inside files"},
      {"a link to the data folder", Outputs("", {"data/x.png"}),
       "--screenshot data/x.png: will not write inside files", true},
      {"a dangling link into it", Outputs("", {"dangling_into_files"}),
       "--screenshot dangling_into_files: will not write inside files", true},
      {"one screenshot twice", Outputs("", {"a.png", "sub/../a.png"}),
       "--screenshot sub/../a.png: the same file as --screenshot a.png"},
      {"a screenshot on the recording", Outputs("out", {"./out"}),
       "--screenshot ./out: the same file as --record out"},
      {"a link to the recording", Outputs("old.replay", {"x.png", "to_old"}),
       "--screenshot to_old" + notPng, true},
      {"a link to a screenshot still to come", Outputs("", {"new_shot.png", "to_new_shot"}),
       "--screenshot to_new_shot: the same file as --screenshot new_shot.png", true},
      {"a hard link", Outputs("", {"shot.png", "hard.png"}),
       "--screenshot hard.png: the same file as --screenshot shot.png"},
      {"an absolute spelling", Outputs("new.replay", {fs::absolute("new.replay").string()}),
       "--screenshot " + fs::absolute("new.replay").string() +
           ": the same file as --record new.replay"},
  };
  for (const Row& row : rows) {
    if (row.throughLinks && !links) {
      std::cout << "[   NOTE   ] " << row.what << ": this user may make no symbolic links\n";
      continue;
    }
    // Compares optionals, so a row with nullopt fails on any refusal, and the other rows fail on a
    // missing or differently worded one.
    EXPECT_EQ(replay::UnsafeOutput(row.options, {"files"}), row.refusal) << row.what;
  }
}

TEST_F(OutputPaths, TheCallerNamesTheProtectedFolders) {
  // The message repeats the folder as the caller spelled it: absolute here, plain "files" in the
  // table above.
  EXPECT_EQ(replay::UnsafeOutput(Outputs("sub/r.replay", {}), {"files", fs::absolute("sub")}),
            "--record sub/r.replay: will not write inside " + fs::absolute("sub").string());
  // With no protected folders, even a new file in the data folder is accepted.
  EXPECT_EQ(replay::UnsafeOutput(Outputs("files/r.replay", {}), {}), std::nullopt);
}

TEST_F(OutputPaths, AHeadlessRunRefusesBeforeItWritesAnythingWithStatusTwo) {
  // shot.png alone would be an acceptable target; the refused recording stops the whole run, so
  // the picture must keep its bytes too.
  replay::HeadlessOptions options = Outputs("notes.txt", {"shot.png"});
  options.replayPath = "old.replay";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(replay::RunHeadless(options, level::DataPaths::Portable("files"), out, err), 2);
  EXPECT_EQ(err.str(),
            "scrollin: --record notes.txt: will not replace a file that is not a replay file\n");
  EXPECT_EQ(folder.Read("notes.txt"), Bytes("the player's own notes\n"));
  EXPECT_EQ(folder.Read("shot.png"), kPng);
}

TEST_F(OutputPaths, NoOutputGoesIntoTheLayoutSetARunPlays) {
  // The last field is the layout set's folder, here sub, which the other tests leave unprotected.
  level::DataPaths paths{fs::absolute("files"), fs::absolute("home"), false, fs::absolute("sub")};
  std::ostringstream err;
  EXPECT_FALSE(replay::OutputsSafe(Outputs("", {"sub/shot.png"}), paths, err));
  EXPECT_EQ(err.str(), "scrollin: --screenshot sub/shot.png: will not write inside " +
                           fs::absolute("sub").string() + "\n");
  EXPECT_FALSE(fs::exists("sub/shot.png"));
  // Without a set, that folder is like any other.
  paths.layouts.clear();
  EXPECT_TRUE(replay::OutputsSafe(Outputs("", {"sub/shot.png"}), paths, err));
}

}  // namespace
