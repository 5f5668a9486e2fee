/*
 * Lays out a modal box and paints it. LayoutBox wraps the text and fixes each rectangle and text
 * position in screen coordinates, centred on the game screen. ButtonAt and DrawBox both work from
 * that layout, so the area that takes a click is the one that was drawn. DrawBox alone shifts by
 * an origin, for a picture whose corner is not the screen's.
 */
#include "shell/message_box.h"

#include <algorithm>

#include "game/game_state.h"
#include "platform/font.h"
#include "platform/surface.h"

namespace shell {

namespace {

constexpr int32_t kMaxTextWidth = 520;
constexpr int32_t kMinBoxWidth = 200;
constexpr int32_t kPad = 12;
constexpr int32_t kOkWidth = 75;
constexpr int32_t kOkHeight = 23;
constexpr int32_t kMaxLines = 16;

constexpr platform::Rgb kBlack{0, 0, 0};
constexpr platform::Rgb kWhite{255, 255, 255};
constexpr platform::Rgb kFace{212, 208, 200};
constexpr platform::Rgb kTitleBar{10, 36, 106};

// Breaks greedily at spaces, and at each newline. Every paragraph gives at least one line, so
// empty text gives one empty line and "a\n" gives "a" and an empty line.
std::vector<std::string> Wrap(std::string_view text, const MeasureText& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t newline = text.find('\n', start);
    std::string_view paragraph = text.substr(
        start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    std::string line;
    size_t pos = 0;
    while (pos < paragraph.size()) {
      size_t space = paragraph.find(' ', pos);
      if (space == std::string_view::npos) {
        space = paragraph.size();
      }
      const std::string_view word = paragraph.substr(pos, space - pos);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // A word wider than the limit is not split; it gets a line to itself.
      if (!line.empty() && measure(candidate) > kMaxTextWidth) {
        lines.push_back(line);
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
      pos = space + 1;
    }
    lines.push_back(line);
    if (newline == std::string_view::npos) {
      break;
    }
    start = newline + 1;
  }
  // Lines past the sixteenth are dropped without a mark, which bounds the height of the box.
  if (lines.size() > static_cast<size_t>(kMaxLines)) {
    lines.resize(kMaxLines);
  }
  return lines;
}

platform::PixelRect Pixels(const game::TRect& r, game::TPoint o) {
  return {r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
}

}  // namespace

BoxLayout LayoutBox(std::string_view title, std::string_view text, const MeasureText& measure,
                    int32_t lineHeight, const std::vector<std::string_view>& buttons, int focused) {
  BoxLayout layout;
  layout.lines = Wrap(text, measure);
  int32_t textWidth = std::min(measure(title) + 2 * kPad, kMaxTextWidth);
  for (const std::string& line : layout.lines) {
    // Each line counts for at most 520, so the box is never wider than 544. A title of 100 and a
    // longest line of 300 give max(124, 300) + 24 = 324; very short texts get the minimum of 200.
    textWidth = std::max(textWidth, std::min(measure(line), kMaxTextWidth));
  }
  const int32_t width = std::max(kMinBoxWidth, textWidth + 2 * kPad);
  const int32_t titleHeight = lineHeight + 6;
  const int32_t textHeight = static_cast<int32_t>(layout.lines.size()) * lineHeight;
  // With a line height of 16 and two lines: 22 + 12 + 32 + 12 + 23 + 12 = 113.
  const int32_t height = titleHeight + kPad + textHeight + kPad + kOkHeight + kPad;
  const int32_t left = (game::kScreenWidth - width) / 2;
  const int32_t top = (game::kScreenHeight - height) / 2;
  layout.box = {left, top, left + width, top + height};
  layout.titleBar = {left + 1, top + 1, left + width - 1, top + titleHeight};
  layout.title = std::string(title);
  layout.titleAt = {left + 6, top + 4};
  int32_t y = top + titleHeight + kPad;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    layout.lineAt.push_back({left + kPad, y});
    y += lineHeight;
  }
  const int32_t count = static_cast<int32_t>(buttons.size());
  // Gaps lie only between buttons: two take 75 + 12 + 75 = 162, so in a box 200 wide the first
  // starts 19 from its left edge.
  const int32_t row = count * kOkWidth + (count > 0 ? (count - 1) * kPad : 0);
  int32_t buttonLeft = left + (width - row) / 2;
  const int32_t buttonTop = y + kPad;
  for (const std::string_view label : buttons) {
    BoxButton button;
    button.rect = {buttonLeft, buttonTop, buttonLeft + kOkWidth, buttonTop + kOkHeight};
    button.label = std::string(label);
    button.labelAt = {buttonLeft + (kOkWidth - measure(label)) / 2,
                      buttonTop + (kOkHeight - lineHeight) / 2};
    layout.buttons.push_back(std::move(button));
    buttonLeft += kOkWidth + kPad;
  }
  layout.focused = focused;
  return layout;
}

// The point must be in the layout's own coordinates, without DrawBox's origin taken off. The
// result is the index in the order the labels were given to LayoutBox, or -1 for a point on no
// button, the rest of the box included.
int ButtonAt(const BoxLayout& layout, int32_t x, int32_t y) {
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    if (game::PtInRect(layout.buttons[i].rect, {x, y})) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void DrawBox(platform::Surface& picture, game::TPoint o, const BoxLayout& layout,
             platform::Font* font) {
  const game::TRect& b = layout.box;
  // Frames are made by filling black and then filling a smaller rectangle over it, so the order of
  // these fills matters.
  picture.FillRect(Pixels(b, o), kBlack);
  picture.FillRect(Pixels({b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}, o), kFace);
  picture.FillRect(Pixels(layout.titleBar, o), kTitleBar);
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    const game::TRect& r = layout.buttons[i].rect;
    // The button Enter takes has a second frame when there is a choice.
    const int32_t frame =
        layout.buttons.size() > 1 && static_cast<int>(i) == layout.focused ? 2 : 1;
    picture.FillRect(Pixels(r, o), kBlack);
    picture.FillRect(Pixels({r.left + frame, r.top + frame, r.right - frame, r.bottom - frame}, o),
                     kFace);
  }
  // Without a font the box and its buttons are still painted, just with no text.
  if (font == nullptr) {
    return;
  }
  // The last colour repeats the fill already under the text: the title bar's here, the face's for
  // the lines and labels.
  font->Draw(picture, layout.titleAt.x - o.x, layout.titleAt.y - o.y, layout.title, kWhite,
             kTitleBar);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    font->Draw(picture, layout.lineAt[i].x - o.x, layout.lineAt[i].y - o.y, layout.lines[i], kBlack,
               kFace);
  }
  for (const BoxButton& button : layout.buttons) {
    font->Draw(picture, button.labelAt.x - o.x, button.labelAt.y - o.y, button.label, kBlack,
               kFace);
  }
}

}  // namespace shell
