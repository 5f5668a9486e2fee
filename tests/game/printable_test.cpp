#include "game/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
  const char* what;
  std::string text;
  std::string shown;
};

// Messages show paths and the game's own lines: the backslash of a Windows path and letters of
// any language stay as they are; what a terminal would act on, and what is not UTF-8, does not.
TEST(EscapeControls, KeepsPathsAndLettersAndEscapesControlsAndBrokenUtf8) {
  const Row rows[] = {
      {"a Windows path", "C:\\Users\\player\\x.ini", "C:\\Users\\player\\x.ini"},
      {"a name with diacritics", "C:\\Users\\Hr\xc3\xa1\xc4\x8d\\scrollin",
       "C:\\Users\\Hr\xc3\xa1\xc4\x8d\\scrollin"},
      {"the longest sequences", "\xe2\x82\xac \xf0\x9f\x8e\x81 \xf4\x8f\xbf\xbf",
       "\xe2\x82\xac \xf0\x9f\x8e\x81 \xf4\x8f\xbf\xbf"},
      {"C0 controls and DEL", "a\x1b[31m\x07\n\t\x7f", "a\\x1b[31m\\x07\\x0a\\x09\\x7f"},
      {"a NUL inside", std::string("a\0b", 3), "a\\x00b"},
      {"C1 controls (CSI, NEL)",
       "\xc2\x9b"
       "2J \xc2\x85 \xc2\xa0",
       "\\xc2\\x9b2J \\xc2\\x85 \xc2\xa0"},
      {"a lone continuation byte", "a\x80z", "a\\x80z"},
      {"a cut-off sequence", "\xc4", "\\xc4"},
      {"a cut-off sequence before ASCII", "\xe2\x82z", "\\xe2\\x82z"},
      {"an overlong slash", "\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80 \xf5\x80\x80\x80",
       "\\xf4\\x90\\x80\\x80 \\xf5\\x80\\x80\\x80"},
      {"Latin-1, not UTF-8", "Hr\xe1\xe8", "Hr\\xe1\\xe8"},
  };
  for (const Row& row : rows) {
    const std::string shown = game::EscapeControls(row.text);
    EXPECT_EQ(shown, row.shown) << row.what;
    // What it shows is shown the same again: a message built from escaped parts is escaped once.
    EXPECT_EQ(game::EscapeControls(shown), shown) << row.what;
  }
}

}  // namespace
