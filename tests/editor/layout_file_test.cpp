// Layout files as the editor writes them: read back unchanged, byte for byte, and played by the
// level build as the layout they were made from.
#include "editor/layout_file.h"

#include <gtest/gtest.h>

#include "editor/model.h"
#include "platform/atomic_file.h"
#include "tests/level/level_world.h"
#include "tests/level/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using level_test::InTempDir;

const fs::path kFiles = fs::path(SCROLLIN_SOURCE_DIR) / "files";

class LayoutFileTest : public InTempDir {
 protected:
  platform::AtomicFileWriter files_;
};

// A layout as the editor leaves it: swinging and fixed platforms, a deleted one, values at the
// limits' edges.
editor::Layout Edited() {
  editor::Model model;
  EXPECT_TRUE(model.Add(80, 420, 100, false).done());
  EXPECT_TRUE(model.Add(260, 380, 60, true).done());
  EXPECT_TRUE(model.Add(0, 0, 20, false).done());
  const int gone = model.Add(500, 300, 90, false).slot;
  EXPECT_TRUE(model.Add(2660, 465, 40, true).done());
  EXPECT_TRUE(model.Delete(gone).done());
  return model.Platforms();
}

TEST_F(LayoutFileTest, SavedThenLoadedThenSavedIsTheSameFile) {
  const editor::Layout made = Edited();
  ASSERT_TRUE(editor::SaveLayout(files_, At("a.ini"), made));
  const editor::Layout loaded = editor::LoadLayout(At("a.ini"));
  EXPECT_EQ(loaded, made);
  ASSERT_TRUE(editor::SaveLayout(files_, At("b.ini"), loaded));
  EXPECT_EQ(ReadText(At("b.ini")), ReadText(At("a.ini")));
  EXPECT_EQ(ReadText(At("a.ini")), editor::LayoutText(made)) << "the save writes LayoutText";
}

TEST_F(LayoutFileTest, AShippedLayoutReadAndWrittenIsTheShippedFile) {
  fs::create_directories(At("files"));
  for (const char* name : {"souradnice0.ini", "souradnice1.ini"}) {
    SCOPED_TRACE(name);
    const editor::Layout shipped = editor::LoadLayout(kFiles / name);
    EXPECT_EQ(editor::LayoutText(shipped), ReadText(kFiles / name));
    // Played from the written copy, the level build has the same platforms.
    ASSERT_TRUE(editor::SaveLayout(files_, At("files/souradnice0.ini"), shipped));
    level_test::LevelWorld lw(Paths());
    level::LoadLevel(lw.ctx, lw.paths, 0);
    EXPECT_EQ(lw.s().Platforms, shipped);
  }
}

TEST_F(LayoutFileTest, EveryValueTheFileCanHoldReadsBack) {
  editor::Layout layout = editor::EmptyLayout();
  layout[1] = {INT32_MIN, -1, INT32_MAX};
  layout[2] = {0, 0, 0};
  layout[250] = {-7, INT32_MAX, 12};
  ASSERT_TRUE(editor::SaveLayout(files_, At("extremes.ini"), layout));
  EXPECT_EQ(editor::LoadLayout(At("extremes.ini")), layout);
}

TEST_F(LayoutFileTest, AMissingFileIsANewLevelAndAFailedSaveKeepsTheOldFile) {
  EXPECT_EQ(editor::LoadLayout(At("none.ini")), editor::EmptyLayout());
  EXPECT_EQ(editor::Model(editor::LoadLayout(At("none.ini"))).Count(), 0);

  ASSERT_TRUE(editor::SaveLayout(files_, At("kept.ini"), Edited()));
  const std::string before = ReadText(At("kept.ini"));
  EXPECT_FALSE(editor::SaveLayout(files_, At("no/such/folder/x.ini"), Edited()));
  // A folder where the file should be: the write fails and nothing changes.
  fs::create_directories(At("taken.ini"));
  EXPECT_FALSE(editor::SaveLayout(files_, At("taken.ini"), editor::EmptyLayout()));
  EXPECT_TRUE(fs::is_directory(At("taken.ini")));
  EXPECT_EQ(ReadText(At("kept.ini")), before);
}

}  // namespace
