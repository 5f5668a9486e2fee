// --levels FOLDER: a layout made with the editor's model and saved with its writer is played in
// place of the shipped ones by a headless replay of the route the route finder found for it, and
// the set's folder and the player's are left as they were.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "editor/layout_file.h"
#include "editor/model.h"
#include "editor/route.h"
#include "platform/atomic_file.h"
#include "platform/os/files.h"
#include "replay/command_line.h"
#include "replay/replay_folder.h"
#include "shell/data_folder.h"
#include "tests/level/temp_dir.h"
#include "tests/system/system.h"

namespace replay {
namespace {

namespace fs = std::filesystem;

// A short level of fixed ledges from the start pad to the finish pad, one of them swinging.
editor::Layout MadeInTheEditor() {
  editor::Model model;
  for (int i = 0; i < 19; ++i) {
    EXPECT_TRUE(model.Add(90 + 135 * i, i % 2 == 0 ? 430 : 405, 90, i == 9).done()) << i;
  }
  return model.Platforms();
}

// The replay of a new game (the menu's cursor down to "new game", chosen at tick 3, the first
// game tick 4) that then plays `route`, and ends `after` ticks later with a dump.
std::string NewGameReplay(const std::vector<route::Input>& route, int after) {
  std::string text = "scrollin-replay 1\nseed 20261214\n0 K down\n2 K -\n3 K b2\n4 K -\n";
  std::string last = "-";
  int tick = 4;
  for (const route::Input& in : route) {
    std::string keys;
    for (const auto& [on, name] :
         {std::pair{in.jump, "up"}, {in.left, "left"}, {in.right, "right"}}) {
      if (on) {
        keys += (keys.empty() ? "" : ",") + std::string(name);
      }
    }
    keys = keys.empty() ? "-" : keys;
    if (keys != last) {
      text += std::to_string(tick) + " K " + keys + "\n";
      last = keys;
    }
    ++tick;
  }
  text += std::to_string(tick) + " K -\n" + std::to_string(tick + after) + " end\n";
  return text;
}

std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    files[entry.path().lexically_relative(folder).generic_string()] =
        entry.is_regular_file() ? level_test::InTempDir::ReadText(entry.path()) : "(folder)";
  }
  return files;
}

class LayoutSetRun : public level_test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    fs::create_directories(At("tmp"));
    tmp_.emplace(test_system::TempFolderVariable(), platform::Utf8(At("tmp")));
    found_ = {fs::path(SCROLLIN_SOURCE_DIR) / "files", At("home"), false, {}};
  }
  void TearDown() override {
    tmp_.reset();
    InTempDir::TearDown();
  }

  // What the program does with the command line: the set (if any) in place of the shipped
  // layouts, then the replay; the dump's values by name.
  std::map<std::string, std::string> Play(const std::vector<std::string>& args) {
    const CommandLine line = ParseCommandLine(args);
    level::DataPaths paths = found_;
    if (line.levelsFolder) {
      const shell::LayoutSetResult set = shell::UseLayoutSet(
          found_, platform::PathFromUtf8(*line.levelsFolder), dir_, present::Language::English);
      EXPECT_TRUE(set.paths.has_value()) << set.error;
      paths = set.paths.value_or(found_);
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunReplay(line, paths, out, err), 0) << err.str();
    std::map<std::string, std::string> values;
    std::istringstream lines(out.str());
    for (std::string row; std::getline(lines, row);) {
      const size_t eq = row.find('=');
      if (row.rfind("tick=", 0) != 0 && eq != std::string::npos) {
        values[row.substr(0, eq)] = row.substr(eq + 1);
      }
    }
    return values;
  }

  level::DataPaths found_;
  std::optional<test_system::ScopedEnv> tmp_;
};

TEST_F(LayoutSetRun, AReplayFinishesALevelMadeInTheEditorAndLeavesTheFoldersAlone) {
  const editor::Layout layout = MadeInTheEditor();
  platform::AtomicFileWriter files;
  fs::create_directories(At("friend"));
  ASSERT_TRUE(editor::SaveLayout(files, At("friend/souradnice0.ini"), layout));
  // The menu's ticks move the swing once more than a fresh program's level build: three layout
  // updates before the first game tick.
  const route::SearchResult found = route::FindRoute(layout, {}, route::Start{2.85, 3});
  ASSERT_TRUE(found.route.has_value()) << "searched " << found.frames << " frames";
  WriteText(At("route.replay"), NewGameReplay(*found.route, 10));
  const auto before = Tree(At("friend"));

  // Relative to the working folder, as a player types it.
  std::map<std::string, std::string> v =
      Play({"--headless", "--replay", At("route.replay").string(), "--levels", "friend", "--dump"});
  EXPECT_EQ(v["LevelCounter"], "1") << "level 0 finished";
  EXPECT_EQ(v["Level"], "1");
  EXPECT_EQ(v["Dead"], "0");
  EXPECT_EQ(Tree(At("friend")), before) << "the set's folder is as it was given";
  EXPECT_FALSE(fs::exists(At("home"))) << "a replay never writes the player's folder";

  // The shipped layout is another level: the same keys do not finish it.
  v = Play({"--headless", "--replay", At("route.replay").string(), "--dump"});
  EXPECT_EQ(v["LevelCounter"], "0");
}

TEST_F(LayoutSetRun, AFolderWithoutALayoutIsRefusedNamingIt) {
  fs::create_directories(At("empty"));
  WriteText(At("empty/notes.txt"), "no levels here\n");
  for (const char* folder : {"empty", "missing"}) {
    const shell::LayoutSetResult set =
        shell::UseLayoutSet(found_, folder, dir_, present::Language::English);
    EXPECT_FALSE(set.paths.has_value());
    EXPECT_EQ(set.error, std::string("no level layout in ") + folder +
                             " (souradnice0.ini to souradnice5.ini)");
  }
  // Given, the set's records go to a folder of its own under the player's.
  WriteText(At("empty/souradnice2.ini"), "[X]\n");
  const shell::LayoutSetResult set =
      shell::UseLayoutSet(found_, "empty", dir_, present::Language::English);
  ASSERT_TRUE(set.paths.has_value());
  EXPECT_EQ(set.paths->layouts, fs::weakly_canonical(At("empty")));
  EXPECT_EQ(set.paths->user, level::SetUserFolder(At("home"), fs::weakly_canonical(At("empty"))));
  EXPECT_EQ(set.paths->data, found_.data);
}

}  // namespace
}  // namespace replay
