// The editor's picture drawn headless over the game's own data: the world as the scene draws it,
// and over it what the proof found.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "editor/layout_file.h"
#include "present/editor_view.h"
#include "present/language.h"
#include "present/presentation.h"
#include "shell/editor_screen.h"
#include "shell/host.h"
#include "support/recording_services.h"
#include "tests/system/system.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

int Count(const platform::Surface& s, platform::Rgb ink,
          const game::TRect& area = {0, 0, 640, 480}) {
  int n = 0;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      n += s.ReadRgb(x, y) == ink ? 1 : 0;
    }
  }
  return n;
}

// The presentation over the checkout's data, silent, with level 0's catalogue and backdrop.
class EditorPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_system::SetEnvUnlessSet("SDL_VIDEODRIVER", "dummy");
    present_ = std::make_unique<present::Presentation>(
        dialogs_, present::PresentationOptions{fs::path(SCROLLIN_SOURCE_DIR) / "files", false, 32});
    present_->ReloadCatalogue(0);
    present_->StartSurface(32, view_);
    ASSERT_NE(view_.BackdropSurface, 0u);
  }

  // The screen on `layout` after its proof has come to a verdict.
  static std::unique_ptr<EditorScreen> Proven(const editor::Layout& layout) {
    auto screen = std::make_unique<EditorScreen>(layout, "f.ini", true);
    for (int tick = 0; tick < 5000 && screen->Proof().Result() == editor::Proof::Verdict::Searching;
         ++tick) {
      screen->Tick(0);
    }
    return screen;
  }

  const platform::Surface& Draw(const EditorScreen& screen) {
    present::DrawEditor(*present_, view_, screen.Picture(present::Language::English));
    return present_->BackSurface();
  }

  game::RecordingServices dialogs_;
  std::unique_ptr<present::Presentation> present_;
  game::GameState view_;
};

TEST_F(EditorPictureTest, TheShippedLayoutIsDrawnProvenWithItsRoute) {
  const std::unique_ptr<EditorScreen> screen =
      Proven(editor::LoadLayout(fs::path(SCROLLIN_SOURCE_DIR) / "files" / "souradnice0.ini"));
  ASSERT_EQ(screen->Proof().Result(), editor::Proof::Verdict::Finishable);
  const platform::Surface& picture = Draw(*screen);
  EXPECT_GT(Count(picture, present::kEditorRouteInk), 50) << "the route's dots";
  EXPECT_GT(Count(picture, present::kEditorFinishableInk, {0, 0, 20, 20}), 0) << "the sign";
  EXPECT_EQ(Count(picture, present::kEditorUnfinishableInk), 0);
  EXPECT_GT(Count(picture, present::kEditorSwingInk), 0) << "slot 0 swings: its mark";
  EXPECT_LT(Count(picture, platform::Rgb{0, 0, 0}, {0, 100, 640, 400}), 640 * 3)
      << "the backdrop is behind the world";
  // The status box: white with a black border across the top.
  EXPECT_EQ(picture.ReadRgb(320, 0), (platform::Rgb{0, 0, 0}));
  EXPECT_EQ(picture.ReadRgb(2, present::kEditorStatusBottom - 2), (platform::Rgb{255, 255, 255}));
}

// A gap nobody jumps: the platform beyond it is marked and no route is drawn.
TEST_F(EditorPictureTest, AnUnreachablePlatformIsMarkedAndNoRouteDrawn) {
  editor::Layout layout{};
  layout[1] = {70, 440, 150};   // a step up from the start pad
  layout[2] = {400, 300, 480};  // 140 pixels above it: out of any jump's reach
  const std::unique_ptr<EditorScreen> screen = Proven(layout);
  ASSERT_EQ(screen->Proof().Result(), editor::Proof::Verdict::Unfinishable);
  ASSERT_EQ(screen->Proof().FirstUnreachable(), 2);
  const platform::Surface& picture = Draw(*screen);
  EXPECT_EQ(Count(picture, present::kEditorRouteInk), 0);
  EXPECT_GT(Count(picture, present::kEditorUnfinishableInk, {394, 294, 486, 321}), 100)
      << "the mark round the platform at world 400..480, y 300";
  EXPECT_EQ(Count(picture, present::kEditorUnfinishableInk, {64, 434, 156, 461}), 0)
      << "the one reached is not marked";
}

// Every platform reached and still no way to the finish: the finish pad is what is marked.
TEST_F(EditorPictureTest, WithEveryPlatformReachedTheFinishIsMarked) {
  editor::Layout layout = editor::EmptyLayout();
  layout[1] = {70, 440, 150};
  const std::unique_ptr<EditorScreen> screen = Proven(layout);
  ASSERT_EQ(screen->Proof().Result(), editor::Proof::Verdict::Unfinishable);
  ASSERT_FALSE(screen->Proof().FirstUnreachable().has_value());
  screen->KeyDown(kKeyEnd, false);
  const platform::Surface& picture = Draw(*screen);
  // The finish pad, world 2725..2800 at y 445..465, seen from 2160.
  EXPECT_GT(Count(picture, present::kEditorUnfinishableInk, {560, 440, 640, 470}), 100);
}

// Whatever a layout file brings: platforms across the whole 32-bit range are drawn, taken,
// dragged and widened without an overflow (the sanitizers' build checks that) and without a
// loop across them pixel by pixel.
TEST_F(EditorPictureTest, PlatformsAnywhereInTheRangeAreDrawnAndEdited) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  editor::Layout layout = editor::EmptyLayout();
  layout[0] = {kMin, 200, kMax - 200};  // swinging
  layout[1] = {kMin + 5, 300, kMax - 3};
  layout[2] = {2000, kMax - 10, 2100};
  EditorScreen screen(layout, "f.ini", true);
  screen.MouseDown(300, 305, false);
  EXPECT_EQ(screen.Chosen(), 1);
  screen.MouseMove(350, 300);
  screen.MouseUp(350, 300, false);
  screen.KeyDown(kKeyPlus, false);
  EXPECT_EQ(screen.Model().Platforms()[1], layout[1]) << "every edit of it refused";
  screen.Tick(0);
  const platform::Surface& picture = Draw(screen);
  EXPECT_GT(Count(picture, present::kEditorSwingInk, {0, 216, 640, 218}), 600)
      << "slot 0's mark across the whole picture";
  EXPECT_GT(Count(picture, present::kEditorChosenInk, {0, 298, 640, 300}), 1200)
      << "the chosen one's outline along its top";
}

// Every line the editor writes fits its box in every language, the status line at its longest
// (the pointer far right, a swinging kind, unsaved), the help and every refusal among the notes.
TEST_F(EditorPictureTest, EveryLineFitsInEveryLanguage) {
  platform::Font* font = present_->TextFont();
  ASSERT_NE(font, nullptr);
  for (const present::LanguageInfo& info : present::kLanguages) {
    EditorScreen screen({}, "/home/someone/.local/share/scrollin/levels/souradnice0.ini", false);
    screen.KeyDown(kKeyTab, false);
    screen.KeyDown(kKeyEnd, false);
    screen.MouseDown(630, 300, false);
    screen.MouseUp(630, 300, false);  // past the world's end, the longest refusal
    screen.MouseMove(639, 479);
    screen.KeyDown(kKeyF1, false);
    const present::EditorPicture picture = screen.Picture(info.language);
    ASSERT_FALSE(picture.note.empty()) << info.code;
    // The status box's lines start 22 pixels in; the long help's 32, in a box 20 pixels in.
    for (const std::string& line : {picture.status, picture.help, picture.note}) {
      EXPECT_LE(font->Measure(line).width, 640 - 22 - 4) << info.code << ": " << line;
    }
    for (const std::string& line : picture.longHelp) {
      EXPECT_LE(font->Measure(line).width, 640 - 20 - 32 - 4) << info.code << ": " << line;
    }
  }
}

}  // namespace
}  // namespace shell
