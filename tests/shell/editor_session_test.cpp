// The level editor's session on a virtual clock with scripted window events: test play and the
// way back, saving with its question, and the files it touches.
#include "shell/editor_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/layout_file.h"
#include "level/level.h"
#include "tests/shell/fake_host.h"
#include "tests/system/system.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using shelltest::FakeClock;
using shelltest::ScriptedEvents;

// Draws nothing; counts the questions and answers what ScriptedEvents sends.
class QuietWindow final : public WindowControl {
 public:
  void ToggleFullScreen() override {}
  void ShowBox(BoxKind, std::string_view, std::string_view text) override {
    boxes.emplace_back(text);
  }
  void HideBox() override {}
  bool HitsBoxButton(int32_t, int32_t) const override { return false; }
  void ShowQuestion(std::string_view, std::string_view text, std::string_view, std::string_view,
                    bool) override {
    questions.emplace_back(text);
  }
  void ShowPointerInFullScreen(bool shown) override { pointerShown.push_back(shown); }
  std::vector<std::string> boxes;
  std::vector<std::string> questions;
  std::vector<bool> pointerShown;
};

// The keyboard as a route plays it: from the first sample at or after `armAt` on the clock (the
// one that play takes as it starts), each later sample is the next frame's input. Counts the
// samples from then on, route or not.
class RouteKeys final : public InputDevices {
 public:
  explicit RouteKeys(const FakeClock& clock) : clock_(clock) {}
  void Sample(game::InputStates& keyboard, game::InputStates& joystick) override {
    keyboard.reset();
    joystick.reset();
    if (clock_.now < armAt) {
      return;
    }
    if (route != nullptr && samples > 0 && samples <= route->size()) {
      const route::Input& in = (*route)[samples - 1];
      keyboard[game::StateRight] = in.right;
      keyboard[game::StateLeft] = in.left;
      keyboard[game::StateUp] = in.jump;
    }
    ++samples;
  }
  const std::vector<route::Input>* route = nullptr;
  int64_t armAt = 0;
  size_t samples = 0;

 private:
  const FakeClock& clock_;
};

HostEvent Key(uint16_t key, bool ctrl = false) {
  HostEvent event{EventKind::KeyDown, key};
  event.ctrl = ctrl;
  return event;
}

HostEvent Mouse(EventKind kind, int32_t x, int32_t y) { return HostEvent{kind, 0, false, x, y}; }

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A copy of the game's data, a player's folder and a temporary folder of the test's own.
class EditorSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test_system::MakeTempFolder("scrollin-editor");
    fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", Data(), fs::copy_options::recursive);
    fs::create_directories(Temp());
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Data() const { return root_ / "files"; }
  fs::path User() const { return root_ / "player"; }
  fs::path Temp() const { return root_ / "temp"; }
  level::DataPaths Paths() const { return {Data(), User(), false, {}}; }

  // The session on `layout`; Run plays the script.
  EditorSession& Open(const fs::path& layout = {}) {
    EditorSurroundings around{clock_, events_, window_, keys_, Paths()};
    around.language = present::Language::English;
    around.audio = AudioStart::Never;
    around.temp = Temp();
    session_ = std::make_unique<EditorSession>(around, layout);
    return *session_;
  }

  void Click(int64_t at, int32_t x, int32_t y) {
    events_.At(at, Mouse(EventKind::MouseDown, x, y));
    events_.At(at, Mouse(EventKind::MouseUp, x, y));
  }

  FakeClock clock_;
  ScriptedEvents events_{clock_};
  QuietWindow window_;
  RouteKeys keys_{clock_};
  fs::path root_;
  std::unique_ptr<EditorSession> session_;
};

TEST_F(EditorSessionTest, TestPlayComesBackWhereTheEditorWasAndLeavesNoFileBehind) {
  EditorSession& session = Open();
  Click(50, 300, 300);
  events_.At(60, Key(kKeyEnd));
  events_.At(100, Key(kKeyF5));
  events_.At(3000, Key(kKeyEsc));
  events_.At(3100, Key('Z', true));
  events_.StopAt(3200);
  keys_.armAt = 100;
  EXPECT_FALSE(session.Run()) << "stopped by the host, not closed";
  EXPECT_EQ(session.TestPlays(), 1);
  EXPECT_GT(keys_.samples, 90u) << "the game ran its frames (one sample each) for some 2.9 s";
  const EditorScreen& screen = session.Screen();
  EXPECT_EQ(screen.ScrollX(), game::kMaxScrollX) << "the view kept";
  EXPECT_EQ(screen.Model().Count(), 0) << "the Ctrl+Z after the return undid the add";
  EXPECT_TRUE(screen.Model().CanRedo());
  EXPECT_FALSE(fs::exists(User())) << "neither a save, a record nor settings of the player";
  EXPECT_TRUE(fs::is_empty(Temp())) << "the test play's own folder is gone";
  EXPECT_TRUE(window_.boxes.empty() && window_.questions.empty());
  EXPECT_EQ(window_.pointerShown, (std::vector<bool>{true, false, true}))
      << "the pointer shows in full screen in the editor, as the game has it in play";
}

// The layout is saved into levels/ of the player's folder only when the player says so while
// the proof has no route, byte for byte as the layout writer makes it; a layout set of that
// folder plays it at every level.
TEST_F(EditorSessionTest, SavingAsksFirstWithoutARouteAndALayoutSetPlaysWhatWasSaved) {
  const std::string shipped = Bytes(Data() / "souradnice0.ini");
  EditorSession& session = Open(Data() / "souradnice0.ini");
  EXPECT_EQ(session.Files().saveTo, User() / "levels" / "souradnice0.ini")
      << "a layout of the data folder is saved into the player's folder";
  Click(30, 600, 150);
  events_.At(40, Key('S', true));
  events_.At(41, HostEvent{EventKind::Answer, 0});
  events_.At(50, Key('S', true));
  events_.At(51, HostEvent{EventKind::Answer, 1});
  events_.StopAt(100);
  session.Run();
  ASSERT_EQ(window_.questions.size(), 2u);
  EXPECT_EQ(window_.questions[0],
            "It is not yet known whether this level can be finished. Save it anyway?");
  const fs::path saved = User() / "levels" / "souradnice0.ini";
  ASSERT_TRUE(fs::exists(saved)) << "written at the second yes";
  const editor::Layout& layout = session.Screen().Model().Platforms();
  EXPECT_EQ(Bytes(saved), editor::LayoutText(layout));
  EXPECT_FALSE(session.Screen().Unsaved());
  EXPECT_EQ(Bytes(Data() / "souradnice0.ini"), shipped) << "the data folder is never written";
  for (const uint8_t n : {0, 1, 5}) {
    const level::DataPaths set = level::ForLayoutSet(Paths(), User() / "levels");
    // Slots without a platform are left out of the file; read back they are 0 0 0, as empty.
    EXPECT_EQ(editor::LayoutText(level::ReadLayout(level::LayoutFile(set, n))),
              editor::LayoutText(layout))
        << "level " << int{n};
  }
}

// Closing asks only with something unsaved: No goes on editing, Yes closes.
TEST_F(EditorSessionTest, ClosingWithChangesUnsavedAsksFirst) {
  EditorSession& session = Open();
  Click(40, 300, 300);
  events_.At(50, HostEvent{EventKind::Close});
  events_.At(51, HostEvent{EventKind::Answer, 0});
  events_.At(60, Key('Q', true));
  events_.At(61, HostEvent{EventKind::Answer, 1});
  events_.StopAt(100);
  EXPECT_TRUE(session.Run()) << "closed by the player";
  EXPECT_EQ(clock_.now, 61) << "at the second yes, not before";
  EXPECT_EQ(window_.questions,
            (std::vector<std::string>(2, "The changes are not saved. Close the editor anyway?")));
  EXPECT_FALSE(fs::exists(User())) << "nothing saved";
}

TEST_F(EditorSessionTest, NothingToLoseClosesAtOnce) {
  EditorSession& session = Open();
  events_.At(30, HostEvent{EventKind::Close});
  events_.StopAt(100);
  EXPECT_TRUE(session.Run());
  EXPECT_EQ(clock_.now, 30);
  EXPECT_TRUE(window_.questions.empty());
}

// The proof's route, played on the keyboard in the test play, finishes the level: the summary
// shows and the editor is back instead of the next level.
TEST_F(EditorSessionTest, FinishingTheTestPlayByTheProofsRouteGoesBackToTheEditor) {
  EditorSession& session = Open(Data() / "souradnice0.ini");
  constexpr int64_t kPlayAt = 30000;
  events_.At(kPlayAt, Key(kKeyF5));
  events_.At(kPlayAt + 70000, Key(kKeyEnd));
  events_.StopAt(kPlayAt + 70100);
  keys_.armAt = kPlayAt;
  keys_.route = &session.Screen().Proof().Inputs();
  session.Run();
  ASSERT_EQ(session.Screen().Proof().Result(), editor::Proof::Verdict::Finishable)
      << "proven before the play";
  EXPECT_EQ(session.TestPlays(), 1);
  EXPECT_GT(keys_.samples, keys_.route->size()) << "the whole route was played";
  EXPECT_EQ(session.Screen().ScrollX(), game::kMaxScrollX)
      << "End reached the editor: the play had ended";
}

}  // namespace
}  // namespace shell
