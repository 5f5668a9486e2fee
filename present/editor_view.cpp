#include "present/editor_view.h"

#include <algorithm>

#include "game/rules.h"
#include "game/wrap.h"
#include "present/presentation.h"

namespace present {
namespace {

using game::wrap::Add;
using game::wrap::Sub;

constexpr int32_t kLineStep = 16;  // the status font's lines
constexpr int32_t kPad = 4;
// The largest offset the swing shows a platform at (it touches 100 and steps back in the same
// layout update, so 100 is never drawn).
constexpr int32_t kSwingReach = 98;

game::TRect Shifted(const game::TRect& world, int32_t scroll) {
  return {Sub(world.left, scroll), world.top, Sub(world.right, scroll), world.bottom};
}

// The world as play draws it, with the view at `scroll` and the swinging platforms at rest.
void PlaceWorld(game::GameState& view, const EditorPicture& picture) {
  view.Platforms = *picture.platforms;
  view.ScrollX = picture.scrollX;
  // The backdrop moves half as far as the world when the player walks.
  view.BackdropX = picture.scrollX / 2;
  view.GiftPresent.fill(true);
  // One swing step before the rest position: the layout update below brings the swing to 0.
  view.SwingOffset = -2;
  view.SwingBack = false;
  view.BirdCount = 0;
  game::NactiSouradnice(view);
  view.StartPad = Shifted(game::kStartPadWorld, picture.scrollX);
  view.FinishPad = Shifted(game::kFinishPadWorld, picture.scrollX);
}

// `r` cut to a margin round the picture. A layout file may put a platform anywhere in the 32-bit
// range: cut first, its outlines and marks neither overflow nor run across billions of pixels.
game::TRect OnPicture(const game::TRect& r) {
  constexpr int32_t kMargin = 8;
  const auto cut = [](int32_t v, int32_t high) { return std::clamp(v, -kMargin, high + kMargin); };
  return {cut(r.left, game::kScreenWidth), cut(r.top, game::kScreenHeight),
          cut(r.right, game::kScreenWidth), cut(r.bottom, game::kScreenHeight)};
}

void Outline(platform::Surface& s, const game::TRect& whole, int32_t width, platform::Rgb ink) {
  const game::TRect r = OnPicture(whole);
  s.FillRect({r.left - width, r.top - width, r.right + width, r.top}, ink);
  s.FillRect({r.left - width, r.bottom, r.right + width, r.bottom + width}, ink);
  s.FillRect({r.left - width, r.top, r.left, r.bottom}, ink);
  s.FillRect({r.right, r.top, r.right + width, r.bottom}, ink);
}

game::TRect PlatformOnScreen(const game::PlatformSpan& p, int32_t scroll) {
  return {Sub(p.X, scroll), p.Y, Sub(p.X2, scroll), Add(p.Y, game::kPlatformHeight)};
}

void DrawGrid(platform::Surface& s, int32_t grid, int32_t scroll) {
  // Sparser than the snap itself: a dot every fourth step under 16 pixels keeps the world
  // readable.
  const int32_t step = grid < 16 ? grid * 4 : grid;
  for (int32_t wx = (scroll / step) * step; wx < scroll + game::kScreenWidth; wx += step) {
    for (int32_t y = 0; y < game::kScreenHeight; y += step) {
      s.FillRect({wx - scroll, y, wx - scroll + 2, y + 2}, kEditorGridInk);
    }
  }
}

// A dashed bar under a swinging platform, as far as the swing carries its right end.
void DrawSwingMark(platform::Surface& s, const game::PlatformSpan& p, int32_t scroll) {
  const game::TRect bar =
      OnPicture({Sub(p.X, scroll), Add(p.Y, game::kPlatformHeight + 1),
                 Sub(Add(p.X2, kSwingReach), scroll), Add(p.Y, game::kPlatformHeight + 3)});
  // The dashes keep their places as the view moves, cut or not.
  const int64_t left = Sub(p.X, scroll);
  const int32_t first = static_cast<int32_t>(left + (bar.left - left + 5) / 6 * 6);
  for (int32_t x = first; x < bar.right; x += 6) {
    s.FillRect({x, bar.top, std::min(x + 4, bar.right), bar.top + 2}, kEditorSwingInk);
  }
}

void DrawRoute(platform::Surface& s, const std::vector<game::TPoint>& route, int32_t scroll) {
  // Every other frame, at the middle of the player's feet.
  for (size_t i = 0; i < route.size(); i += 2) {
    const int32_t x = Sub(Add(route[i].x, 15), scroll);
    const int32_t y = Add(route[i].y, 43);
    s.FillRect({x - 1, y - 1, x + 2, y + 2}, kEditorRouteInk);
  }
}

void DrawCross(platform::Surface& s, const game::TRect& whole) {
  const game::TRect r = OnPicture(whole);
  Outline(s, r, 1, kEditorRefusedInk);
  const int32_t w = std::max(1, r.right - r.left);
  const int32_t h = std::max(1, r.bottom - r.top);
  for (int32_t i = 0; i < w; ++i) {
    const int32_t y = r.top + i * h / w;
    s.FillRect({r.left + i, y, r.left + i + 1, y + 1}, kEditorRefusedInk);
    s.FillRect({r.left + i, r.bottom - 1 - (y - r.top), r.left + i + 1, r.bottom - (y - r.top)},
               kEditorRefusedInk);
  }
}

platform::Rgb VerdictInk(EditorPicture::Verdict verdict) {
  switch (verdict) {
    case EditorPicture::Verdict::Finishable:
      return kEditorFinishableInk;
    case EditorPicture::Verdict::Unfinishable:
      return kEditorUnfinishableInk;
    case EditorPicture::Verdict::Searching:
      break;
  }
  return kEditorSearchingInk;
}

}  // namespace

void DrawEditor(Presentation& presentation, game::GameState& view, const EditorPicture& picture) {
  PlaceWorld(view, picture);
  presentation.DrawSky(view);
  presentation.DrawFinishArrow(view);
  presentation.DrawPlatforms(view);
  presentation.DrawLevelStrip(view);

  platform::Surface& s = presentation.BackSurface();
  const int32_t scroll = picture.scrollX;
  if (picture.grid > 1) {
    DrawGrid(s, picture.grid, scroll);
  }
  const auto& platforms = *picture.platforms;
  for (int i = 0; i < game::kPlatformSlots; ++i) {
    const game::PlatformSpan& p = platforms[static_cast<size_t>(i)];
    if (game::Swings(i) && p.X2 > p.X) {
      DrawSwingMark(s, p, scroll);
    }
  }
  if (picture.verdict == EditorPicture::Verdict::Finishable && picture.route != nullptr) {
    DrawRoute(s, *picture.route, scroll);
  }
  if (picture.verdict == EditorPicture::Verdict::Unfinishable) {
    // Every platform was stood on: what is out of reach is the finish itself.
    Outline(s,
            picture.unreachable
                ? PlatformOnScreen(platforms[static_cast<size_t>(*picture.unreachable)], scroll)
                : Shifted(game::kFinishPadWorld, scroll),
            3, kEditorUnfinishableInk);
  }
  if (picture.hovered && picture.hovered != picture.chosen) {
    Outline(s, PlatformOnScreen(platforms[static_cast<size_t>(*picture.hovered)], scroll), 1,
            kEditorHoverInk);
  }
  if (picture.chosen) {
    Outline(s, PlatformOnScreen(platforms[static_cast<size_t>(*picture.chosen)], scroll), 2,
            kEditorChosenInk);
  }
  if (picture.refused) {
    DrawCross(s, Shifted(*picture.refused, scroll));
  }

  // The status box: the verdict's sign, the status line, the help line and the note.
  presentation.Box({0, 0, game::kScreenWidth, kEditorStatusBottom});
  s.FillRect({kPad + 2, kPad + 3, kPad + 12, kPad + 13}, VerdictInk(picture.verdict));
  presentation.TextOut(kPad + 18, kPad, picture.status);
  presentation.TextOut(kPad + 18, kPad + kLineStep, picture.help);
  if (!picture.note.empty()) {
    presentation.TextOut(kPad + 18, kPad + 2 * kLineStep, picture.note);
  }
  if (!picture.longHelp.empty()) {
    const int32_t height = static_cast<int32_t>(picture.longHelp.size()) * kLineStep + 4 * kPad;
    const int32_t top =
        kEditorStatusBottom + (game::kScreenHeight - kEditorStatusBottom) / 2 - height / 2;
    presentation.Box({20, top, game::kScreenWidth - 20, top + height});
    for (size_t i = 0; i < picture.longHelp.size(); ++i) {
      presentation.TextOut(20 + 3 * kPad, top + 2 * kPad + static_cast<int32_t>(i) * kLineStep,
                           picture.longHelp[i]);
    }
  }
  presentation.Present();
}

}  // namespace present
