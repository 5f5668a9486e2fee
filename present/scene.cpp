/*
 * Draws the parts of a game frame or a menu frame, one method for each, from a GameState that it
 * only reads. Pictures come by slot through Picture and Draw, by index for platforms and flakes,
 * and by the state's own name for the player. Birds, the level sign, the finish arrow and blood
 * are shifted by ScrollX here, while platforms, gifts, flakes and the player are drawn at the
 * positions the state holds. DrawSky has to open a game frame, because it forgets the status texts
 * of the frame before. Later steps paint over earlier ones, so their order decides what stays
 * visible.
 */
#include "present/presentation.h"

#include <string>

#include "game/rules.h"
#include "game/wrap.h"
#include "present/presentation_tables.h"

// The drawing steps of a game frame and of a menu frame, in the game's own style of text and box.
namespace present {
namespace {

using game::wrap::Add;
using game::wrap::Sub;

// DrawSummary places its texts and icons by fixed numbers of their own, so they have to move
// together with this box.
constexpr game::TRect kSummaryBox{220, 190, 420, 290};
// Box's one-pixel frame leaves 100 by 20 of this 102 by 22 rectangle white, from 520 to 620
// across.
constexpr game::TRect kHealthBox{519, 19, 621, 41};

}  // namespace

void Presentation::TextOut(int32_t x, int32_t y, std::string_view text) {
  if (platform::Font* font = TextFont()) {
    font->Draw(Back(), x, y, text, kBlack, kWhite);
  }
}

void Presentation::Box(const game::TRect& r) {
  // An empty or inverted rectangle draws nothing, not even a frame.
  if (r.left >= r.right || r.top >= r.bottom) {
    return;
  }
  // The black shows only where the smaller white rectangle leaves it, as a frame one pixel wide;
  // swapping the two fills would leave a solid black box.
  Back().FillRect({r.left, r.top, r.right, r.bottom}, kBlack);
  Back().FillRect({Add(r.left, 1), Add(r.top, 1), Sub(r.right, 1), Sub(r.bottom, 1)}, kWhite);
}

const PictureEntry* Presentation::Picture(uint8_t named) {
  // The loop below runs to kNamedCount, so a name added to the enumeration without raising
  // kNamedSlots stops the build here.
  static_assert(kNamedCount == kNamedSlots);
  // The cached entries hold for one pair of generations; a change in either catalogue resolves all
  // the slots again before one is used.
  if (namedFor_ != pictures_.Generation() || namedLanguageFor_ != languagePictures_.Generation()) {
    for (size_t i = 0; i < kNamedCount; ++i) {
      // The language's own picture wins, and the common one fills in where the language has none.
      named_[i] = languagePictures_.FindOrNull(kNamedPictures[i]);
      if (named_[i] == nullptr) {
        named_[i] = pictures_.FindOrNull(kNamedPictures[i]);
      }
    }
    namedFor_ = pictures_.Generation();
    namedLanguageFor_ = languagePictures_.Generation();
  }
  // A name the load left without an entry goes the slow way, which reports it once.
  const PictureEntry* entry = named_[named];
  return entry != nullptr ? entry : PictureNamed(kNamedPictures[named]);
}

void Presentation::Draw(uint8_t named, int32_t x, int32_t y, int32_t frame) {
  if (const PictureEntry* entry = Picture(named)) {
    PictureCatalogue::Draw(Back(), *entry, x, y, frame);
  }
}

void Presentation::Stretch(const PictureEntry* entry, const game::TRect& rect) {
  if (entry != nullptr) {
    PictureCatalogue::StretchDraw(Back(), *entry, rect, 0);
  }
}

void Presentation::DrawSky(const game::GameState& s) {
  // Every game frame's picture starts here.
  statusCells_ = {};
  // A zero handle, or one other than backdropHandle_, draws no backdrop; the sun and the clouds
  // are drawn all the same.
  if (s.BackdropSurface != 0 && s.BackdropSurface == backdropHandle_) {
    platform::CopyKeyed(Back(), game::wrap::Neg(s.BackdropX), 0, backdrop_,
                        {0, 0, backdrop_.Width(), backdrop_.Height()}, backdropKey_);
  }
  Draw(kSun, 0, 0, 0);
  Draw(kCloud, s.CloudX, 50, 1);
  Draw(kCloud, 500, 45, 0);
  Draw(kCloud, 55, 80, s.BlinkPhase);
  Draw(kCloud, 234, 100, 0);
}

// The arrow stands at 2725 in the world: with ScrollX at 2300 it is drawn at 425.
void Presentation::DrawFinishArrow(const game::GameState& s) {
  Draw(kArrow, Sub(2725, s.ScrollX), 410, s.BlinkPhase);
}

void Presentation::DrawPlatforms(const game::GameState& s) {
  const PictureEntry* platform = PictureAt(kPlatformEntry);
  const PictureEntry* gift = nullptr;  // looked up when the first gift is drawn
  bool giftLookedUp = false;
  for (int i = 0; i < game::kPlatformSlots; ++i) {
    Stretch(platform, s.PlatformRects[static_cast<size_t>(i)]);
    if (s.GiftPresent[static_cast<size_t>(i)]) {
      // The flag, not the pointer, tells that the lookup was made: a missing picture gives
      // nullptr, and testing that would ask again at each further gift.
      if (!giftLookedUp) {
        gift = Picture(kGift);
        giftLookedUp = true;
      }
      Stretch(gift, s.GiftRects[static_cast<size_t>(i)]);
    }
  }
  Stretch(platform, s.StartPad);
  Stretch(platform, s.FinishPad);
}

void Presentation::DrawBird(const game::GameState& s, int bird) {
  if (bird < 0 || bird >= game::kBirdSlots) {
    return;
  }
  const game::TPoint& at = s.Birds[static_cast<size_t>(bird)];
  Draw(kCrow, Sub(at.x, s.ScrollX), at.y, s.BlinkPhase);
}

void Presentation::DrawPlayer(const game::GameState& s) {
  // The name comes from the state and can change between frames, so it is looked up at each draw
  // instead of through the slots.
  if (const PictureEntry* entry = PictureNamed(s.PlayerSprite)) {
    PictureCatalogue::Draw(Back(), *entry, s.PlayerX, s.PlayerY, s.PlayerFrame);
  }
}

void Presentation::DrawLevelStrip(const game::GameState& s) {
  Draw(kLevelSign, Sub(10, s.ScrollX), 410, 0);
}

void Presentation::StatusText(StatusCell cell, int32_t x, int32_t y, std::string_view text) {
  std::optional<platform::PixelRect>& last = statusCells_[cell];
  // Only a text already drawn in this cell since DrawSky is erased. Without this a shorter text
  // would leave the end of a longer one standing.
  if (last) {
    Back().FillRect(*last, kWhite);
  }
  TextOut(x, y, text);
  // Without a font nothing was drawn, so the remembered rectangle stays as it was.
  if (platform::Font* font = TextFont()) {
    const platform::TextExtent size = font->Measure(text);
    last = platform::PixelRect{x, y, Add(x, size.width), Add(y, size.height)};
  }
}

void Presentation::KresliStatus(const game::GameState& s, int32_t frameRate) {
  StatusText(kFpsCell, 10, 200, FpsText(language_, frameRate));
  StatusText(kWelcomeCell, Sub(5, s.ScrollX), 400, WelcomeText(language_, s.LevelCounter));
  StatusText(kHealthCell, 542, 45, HealthText(language_, s.Health));
  StatusText(kScoreCell, 542, 60, ScoreText(language_, s.Score));
  // Box paints its inside white, so whatever is to show within it has to be drawn later in the
  // frame.
  Box(kHealthBox);
  StatusText(kAmmoCell, 455, 45, std::to_string(s.Ammo));
}

void Presentation::DrawHealthBar(const game::GameState& s) {
  Stretch(Picture(kHealth), s.HealthBar);
}

void Presentation::DrawSummary(const game::GameState& s) {
  Box(kSummaryBox);
  TextOut(300, 210, SummaryGiftsLine(language_, s.Score));
  TextOut(300, 230, SummarySecondsLine(language_, s.FrameCount));
  TextOut(300, 250, SummaryHealthLine(language_, s.Health));
  Draw(kFinish, 220, 112, 0);
  Draw(kGift, 270, 205, 0);
  Draw(kClock, 270, 225, 0);
  Draw(kHealthSmall, 270, 245, 0);
}

void Presentation::DrawGameOver(const game::GameState& s) {
  Stretch(Picture(kGameOver), s.ScreenRect);
}

void Presentation::DrawShot(const game::GameState& s) { Draw(kGift, s.ShotX, s.ShotY, 0); }

void Presentation::kreslinaboje(const game::GameState& s) {
  const PictureEntry* empty = Picture(kGiftEmpty);
  if (empty != nullptr) {
    // Empty gifts go into all slots first and full ones over the leading slots: with two gifts
    // shown, slots 0 and 1 are covered and the rest stay empty.
    for (int slot = 0; slot < game::kAmmoSlots; ++slot) {
      PictureCatalogue::Draw(Back(), *empty, game::AmmoSlotX(s, slot), 19, 0);
    }
  }
  const int gifts = game::AmmoGiftsShown(s.Ammo);
  if (gifts > 0) {
    // Looked up only when a gift shows: with no ammunition a missing gift picture stays unasked.
    if (const PictureEntry* gift = Picture(kGift)) {
      for (int slot = 0; slot < gifts; ++slot) {
        PictureCatalogue::Draw(Back(), *gift, game::AmmoSlotX(s, slot), 19, 0);
      }
    }
  }
}

void Presentation::DrawBlood(const game::GameState& s, int32_t worldX, int32_t y) {
  Draw(kBlood, Sub(worldX, s.ScrollX), y, s.BloodFrame);
}

// Left to the next draw: the menu frame clears and then copies the menu picture over all of it,
// which leaves nothing of the black (a picture without a key colour, at least as large as the
// surface). Every draw goes through Back(), which clears first when a clear is due.
void Presentation::ClearToBlack() { clearDue_ = true; }

void Presentation::DrawMenuPicture() {
  const PictureEntry* entry = Picture(kMenu);
  if (entry == nullptr) {
    return;
  }
  // This asks about back_ itself, since Back() would already do the clear that a covering picture
  // makes needless. Without a menu picture the clear stays due for the next draw.
  if (PictureCatalogue::DrawCovers(back_, *entry, 0, 0, 0)) {
    clearDue_ = false;
  }
  PictureCatalogue::Draw(Back(), *entry, 0, 0, 0);
}

platform::Surface& Presentation::Back() {
  if (clearDue_) {
    // The flag is dropped with the fill, so later draws of the same frame keep what is already
    // there.
    clearDue_ = false;
    back_.Fill(kBlack);
  }
  return back_;
}

void Presentation::DrawFlake(const game::GameState& s, int flake) {
  if (flake < 0 || flake >= game::kFlakeSlots) {
    return;
  }
  const size_t i = static_cast<size_t>(flake);
  // Kinds count from the first flake entry: kind 1 gives index 17, vlocka2.bmp.
  if (const PictureEntry* picture = PictureAt(Add(kFirstFlakeEntry, s.FlakeKind[i]))) {
    PictureCatalogue::Draw(Back(), *picture, s.Flakes[i].x, s.Flakes[i].y, 0);
  }
}

void Presentation::XdrawLens(game::TPoint pointer) {
  // A square of 150 by 150 around the pointer: (200, 100) gives 125, 25 to 275, 175.
  const game::TRect square{Sub(pointer.x, 75), Sub(pointer.y, 75), Add(pointer.x, 75),
                           Add(pointer.y, 75)};
  if (const PictureEntry* lens = Picture(kLens)) {
    PictureCatalogue::DrawAdd(Back(), *lens, square, 0, 250);
  }
}

void Presentation::DrawMenuCursor(const game::GameState& s) { Draw(kGift, 170, s.MenuCursorY, 0); }

}  // namespace present
