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
// same in the window and in full screen: a title bar, the text in lines, one OK button.
namespace shell {

struct BoxLayout {
  game::TRect box;  // whole box, border included
  game::TRect titleBar;
  game::TRect ok;  // the OK button; a press inside closes the box
  std::string title;
  game::TPoint titleAt;
  std::vector<std::string> lines;
  std::vector<game::TPoint> lineAt;
  game::TPoint okText;
};

// Width in pixels of a text in the box font.
using MeasureText = std::function<int32_t(std::string_view)>;

// Lays the box out centred on the 640 x 480 picture: the text broken at spaces into lines no
// wider than the box allows (a word wider than that stands alone), at most as many lines as fit.
BoxLayout LayoutBox(std::string_view title, std::string_view text, const MeasureText& measure,
                    int32_t lineHeight);

// Draws a laid-out box onto `picture`, whose top left corner stands at `origin` of the
// 640 x 480 picture (the box's own corner for a box-sized picture). Without a font the texts
// are left out.
void DrawBox(platform::Surface& picture, game::TPoint origin, const BoxLayout& layout,
             platform::Font* font);

}  // namespace shell
