#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/types.h"

namespace platform {
class Font;
class Surface;
}  // namespace platform

// The look of the program's modal boxes, drawn into the picture itself so that they work the
// same in the window and in full screen: a title bar, the text in lines, a row of buttons (OK,
// or the two answers of a question).
namespace shell {

struct BoxButton {
  game::TRect rect;  // a press inside acts
  std::string label;
  game::TPoint labelAt;
};

struct BoxLayout {
  game::TRect box;  // whole box, border included
  game::TRect titleBar;
  std::string title;
  game::TPoint titleAt;
  std::vector<std::string> lines;
  std::vector<game::TPoint> lineAt;
  std::vector<BoxButton> buttons;  // left to right
  int focused = 0;                 // the button Enter takes, framed twice
};

// Width in pixels of a text in the box font.
using MeasureText = std::function<int32_t(std::string_view)>;

// Lays the box out centred on the 640 x 480 picture: the text broken at spaces into lines no
// wider than the box allows (a word wider than that stands alone), at most as many lines as fit;
// the buttons side by side, centred under the text.
BoxLayout LayoutBox(std::string_view title, std::string_view text, const MeasureText& measure,
                    int32_t lineHeight, const std::vector<std::string_view>& buttons = {"OK"},
                    int focused = 0);

// The button a press at (x, y) hits, in the layout's order; -1 for none.
int ButtonAt(const BoxLayout& layout, int32_t x, int32_t y);

// Draws a laid-out box onto `picture`, whose top left corner stands at `origin` of the
// 640 x 480 picture (the box's own corner for a box-sized picture). Without a font the texts
// are left out.
void DrawBox(platform::Surface& picture, game::TPoint origin, const BoxLayout& layout,
             platform::Font* font);

}  // namespace shell
