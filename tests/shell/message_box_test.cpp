/*
 * Checks how shell::LayoutBox breaks a message into lines and places the box, title bar and button
 * on a 640 by 480 picture. Text is measured at a fixed width per character, so the expected breaks
 * follow from character counts alone. One test compares exact lines from a table, the other checks
 * only that an overlong message stays inside.
 */
#include "shell/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A font where every character is 6 pixels wide and a line 13 high.
int32_t Measure(std::string_view s) { return static_cast<int32_t>(s.size()) * 6; }

bool Inside(const game::TRect& outer, const game::TRect& inner) {
  return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
         inner.bottom <= outer.bottom;
}

TEST(LayoutBox, BreaksTheTextAtSpacesAndKeepsEverythingInsideTheBox) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string word86(86, 'w');  // 516 pixels: the widest line that fits alone
  // 600 pixels, over the 516 limit, yet expected whole on its own line.
  const std::string word100(100, 'v');
  const Row rows[] = {
      {"one short line", "Je mi lito.", {"Je mi lito."}},
      {"a line break in the text", "first\nsecond", {"first", "second"}},
      {"long text wrapped", word86 + " tail words", {word86, "tail words"}},
      {"a word too long stands alone", "a " + word100 + " b", {"a", word100, "b"}},
      {"empty text", "", {""}},
  };
  for (const Row& row : rows) {
    const shell::BoxLayout box = shell::LayoutBox("scrollin", row.text, Measure, 13);
    EXPECT_EQ(box.lines, row.lines) << row.name;
    // Fatal, because lineAt.back() below needs an entry; even empty text should give one line.
    ASSERT_EQ(box.lineAt.size(), box.lines.size()) << row.name;
    EXPECT_TRUE(Inside({0, 0, 640, 480}, box.box)) << row.name;
    EXPECT_TRUE(Inside(box.box, box.buttons[0].rect)) << row.name;
    EXPECT_TRUE(Inside(box.box, box.titleBar)) << row.name;
    // Centred, the OK button below the last line.
    EXPECT_LE(std::abs((box.box.left + box.box.right) - 640), 1) << row.name;
    // Left plus right is twice the centre, so 1 allows half a pixel of rounding.
    EXPECT_LE(std::abs((box.buttons[0].rect.left + box.buttons[0].rect.right) -
                       (box.box.left + box.box.right)),
              1)
        << row.name;
    EXPECT_GE(box.buttons[0].rect.top, box.lineAt.back().y + 13) << row.name;
  }
}

TEST(LayoutBox, AFloodOfLinesStaysOnThePicture) {
  std::string text;
  // 200 lines of 13 pixels need 2600, over five times the picture's height.
  for (int i = 0; i < 200; ++i) {
    text += "line\n";
  }
  const shell::BoxLayout box = shell::LayoutBox("Information", text, Measure, 13);
  EXPECT_TRUE(Inside({0, 0, 640, 480}, box.box));
  EXPECT_TRUE(Inside(box.box, box.buttons[0].rect));
}

}  // namespace
