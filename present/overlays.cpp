#include "present/presentation.h"

#include <string>

#include "game/wrap.h"
#include "present/presentation_tables.h"

// What is drawn over a finished frame: the lettering of the screens laid over the menu, the
// notices and the controls hint, and the hand-over of the frame.
namespace present {
namespace {

using game::wrap::Add;

// The menu picture's lettering: its title gold, its items' white, its subtitle's pale blue, the
// near-black of its shadows and the night blue of the glass behind its items. The glass here is
// much darker than the picture's: rows of small text lie on it, and the menu's own words
// beneath must not read through them.
constexpr platform::Rgb kTitleGold{246, 220, 120};
constexpr platform::Rgb kItemWhite{236, 240, 250};
constexpr platform::Rgb kPaleBlue{200, 214, 240};
constexpr platform::Rgb kShadow{8, 8, 24};
constexpr platform::Rgb kGlass{6, 10, 28};
constexpr int32_t kGlassWeight = 240;
// Ems of the title, the rows and the small lines: large enough to read in a window at 1x.
constexpr std::array<int, 3> kLetteringPixels = {26, 15, 12};

}  // namespace

platform::Font* Presentation::LetteringFont(Lettering style) {
  const size_t i = style == Lettering::Title ? 0 : style == Lettering::Small ? 2 : 1;
  if (!letteringTried_[i]) {
    letteringTried_[i] = true;
    try {
      lettering_[i] = std::make_unique<platform::Font>(
          style == Lettering::Small ? platform::Font::OpenSansSerif(kLetteringPixels[i])
                                    : platform::Font::OpenSansSerifBold(kLetteringPixels[i]));
    } catch (const platform::LoadError&) {
      lettering_[i].reset();
    }
  }
  return lettering_[i].get();
}

void Presentation::Shade(const game::TRect& rect) {
  platform::ShadeRect(Back(), rect, kGlass, kGlassWeight);
}

void Presentation::Letter(int32_t x, int32_t y, std::string_view text, Lettering style) {
  platform::Font* font = LetteringFont(style);
  if (font == nullptr) {
    return;
  }
  platform::Rgb ink = kItemWhite;
  switch (style) {
    case Lettering::Title:
    case Lettering::Chosen:
      ink = kTitleGold;
      break;
    case Lettering::Value:
    case Lettering::Small:
      ink = kPaleBlue;
      break;
    case Lettering::Item:
      break;
  }
  const int32_t drop = style == Lettering::Title ? 2 : 1;
  font->DrawOver(Back(), Add(x, drop), Add(y, drop), text, kShadow);
  font->DrawOver(Back(), x, y, text, ink);
}

platform::TextExtent Presentation::LetteringSize(std::string_view text, Lettering style) {
  const platform::Font* font = LetteringFont(style);
  return font != nullptr ? font->Measure(text) : platform::TextExtent{0, 0};
}

void Presentation::DrawGift(int32_t x, int32_t y) { Draw(kGift, x, y, 0); }

void Presentation::ShowNotice(Notice notice) {
  notice_ = notice;
  noticeFrames_ = kNoticeFrames;
}

void Presentation::DrawNotice() {
  if (noticeFrames_ <= 0) {
    return;
  }
  --noticeFrames_;
  // Below the status display's lines and above the menu's first label.
  constexpr int32_t kTop = 100;
  constexpr int32_t kPad = 6;
  const std::string_view text = NoticeText(language_, notice_);
  const platform::Font* font = TextFont();
  const platform::TextExtent size =
      font != nullptr ? font->Measure(text) : platform::TextExtent{0, 0};
  const int32_t left = (game::kScreenWidth - size.width) / 2;
  Box({left - kPad, kTop, left + size.width + kPad, kTop + size.height + 2 * kPad});
  TextOut(left, kTop + kPad, text);
}

void Presentation::ShowHint(std::string_view text) {
  hint_ = text;
  hintFrames_ = text.empty() ? 0 : kHintFrames;
}

void Presentation::DrawHint() {
  if (hintFrames_ <= 0) {
    return;
  }
  --hintFrames_;
  // Above the bottom edge, where the status display never writes.
  constexpr int32_t kBottom = game::kScreenHeight - 8;
  constexpr int32_t kPad = 6;
  const platform::Font* font = TextFont();
  const platform::TextExtent size =
      font != nullptr ? font->Measure(hint_) : platform::TextExtent{0, 0};
  const int32_t left = (game::kScreenWidth - size.width) / 2;
  const int32_t top = kBottom - size.height - 2 * kPad;
  Box({left - kPad, top, left + size.width + kPad, kBottom});
  TextOut(left, top + kPad, hint_);
}

void Presentation::Present() {
  DrawHint();
  DrawNotice();
  if (sink_) {
    sink_(Back());
  }
}

}  // namespace present
