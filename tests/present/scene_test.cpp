/*
 * Draws parts of the game's picture into a 640 by 480 back surface and reads pixels back to check
 * place, overlap and clipping. A test builds a Scene, which writes picture files to a temporary
 * folder, loads them and paints the surface grey. It then sets fields of the state, calls a
 * drawing method and probes points or counts a colour. Health bar and ammunition row need their
 * Place function between setting the field and drawing. The last test runs whole frames through
 * the game's rules instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "game/rules.h"
#include "present/presentation.h"
#include "present/settings_texts.h"
#include "support/recording_services.h"
#include "tests/present/game_files.h"

namespace {

using game_files::kEmptySlot;
using game_files::kGift;
using platform::Rgb;

// Scene fills the back surface with this before a test draws, so a pixel that still reads 7, 7, 7
// was left untouched.
constexpr Rgb kGrey{7, 7, 7};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// A loaded presentation on a grey back surface, and a state to draw.
struct Scene {
  // Members are destroyed in reverse order, so the folder and the dialogs, declared before the
  // presentation, outlive it.
  media_fixtures::TempFolder folder;
  game::RecordingServices dialogs;
  std::unique_ptr<present::Presentation> present;
  game::GameState state;

  // The files are written before the presentation is given their folder. The grey fill comes last,
  // so that loading cannot leave anything on the surface a test starts from.
  Scene() {
    game_files::WriteGameFiles(folder);
    present = std::make_unique<present::Presentation>(
        dialogs, present::PresentationOptions{folder.Root() / "files", false, 32});
    present->ReloadCatalogue(0);
    Back().Fill(kGrey);
  }
  platform::Surface& Back() { return present->BackSurface(); }
  Rgb At(int32_t x, int32_t y) { return Back().ReadRgb(x, y); }
  // Walks all 307,200 pixels and compares exactly. A pixel painted twice counts once, for the
  // colour on top, so an expected count has to subtract what a later picture hides.
  int Count(Rgb colour) {
    int n = 0;
    for (int32_t y = 0; y < 480; ++y) {
      for (int32_t x = 0; x < 640; ++x) {
        n += At(x, y) == colour ? 1 : 0;
      }
    }
    return n;
  }
};

TEST(SceneTest, EachGiftLiesOverItsPlatformAndUnderTheNext) {
  Scene s;
  // Rectangles are left, top, right, bottom, with right and bottom outside: this one covers x 0 to
  // 19 and y 100 to 109.
  s.state.PlatformRects[0] = {0, 100, 20, 110};
  // Gift 0 covers x 5 to 14, across platform 0 and the first columns of platform 1. Probes at x 7
  // and x 12 can therefore tell the order platform 0, gift 0, platform 1 from any other order of
  // the three.
  s.state.GiftRects[0] = {5, 95, 15, 105};
  s.state.GiftPresent[0] = true;
  s.state.PlatformRects[1] = {10, 100, 30, 110};
  s.state.GiftRects[1] = {40, 95, 50, 105};
  s.state.GiftPresent[1] = false;
  s.state.PlatformRects[250] = {600, 300, 640, 315};
  s.state.StartPad = {15, 460, 58, 480};
  // Its right edge is at x -25, so the pad lies wholly left of the screen and adds nothing to the
  // count below.
  s.state.FinishPad = {-100, 445, -25, 465};
  s.present->DrawPlatforms(s.state);
  EXPECT_EQ(s.At(7, 97), kGift) << "gift 0 above platform 0";
  EXPECT_EQ(s.At(7, 102), kGift) << "gift 0 over platform 0";
  EXPECT_EQ(s.At(12, 102), game_files::kPlatform) << "platform 1 over gift 0";
  EXPECT_EQ(s.At(45, 100), kGrey) << "a gift that was picked up";
  EXPECT_EQ(s.At(639, 314), game_files::kPlatform) << "the last slot";
  EXPECT_EQ(s.At(57, 479), game_files::kPlatform) << "the start pad";
  EXPECT_EQ(s.At(0, 450), kGrey) << "the finish pad, off screen";
  // Platforms 0 and 1 cover x 0..29 but for the visible part of gift 0; then slot 250 and the
  // start pad. Every other slot is empty and draws nothing.
  EXPECT_EQ(s.Count(game_files::kPlatform), (30 * 10 - 5 * 5) + 40 * 15 + 43 * 20);
}

TEST(SceneTest, StatusBoxHoldsTheHealthBarAndTheSecondStatusOfAGameOverCoversIt) {
  struct Row {
    int32_t health;
    Rgb insideLeft;   // (520, 30)
    Rgb insideRight;  // (619, 30)
  };
  // The two probes are the first and last column inside the box. Health 100 reaches both and 35
  // only the left one; 0, a negative value and INT_MAX leave both white, so an oversized value
  // must not fill the box.
  const Row rows[] = {
      {100, game_files::kHealth, game_files::kHealth},
      {35, game_files::kHealth, kWhite},
      {0, kWhite, kWhite},
      {-5, kWhite, kWhite},
      {INT_MAX, kWhite, kWhite},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("Health " + std::to_string(row.health));
    Scene s;
    s.state.Health = row.health;
    // The bar is placed from Health, so this has to follow each change of it; the game-over half
    // below calls it again for the same reason.
    game::PlaceHealthBar(s.state);
    s.present->KresliStatus(s.state, 35);
    s.present->DrawHealthBar(s.state);
    // With black at x 519 and x 620, the inside is x 520 to 619: 100 columns, one for each point
    // of a full bar.
    EXPECT_EQ(s.At(519, 19), kBlack) << "border";
    EXPECT_EQ(s.At(620, 40), kBlack) << "border";
    EXPECT_EQ(s.At(621, 41), kGrey) << "outside the box";
    EXPECT_EQ(s.At(520, 30), row.insideLeft);
    EXPECT_EQ(s.At(619, 30), row.insideRight);
    EXPECT_EQ(s.At(520, 40), kBlack) << "the bar stays inside the border";

    // The game-over frame: health 0, the status again, then the overlay over the whole screen.
    s.state.Health = 0;
    s.state.Ammo = 7;
    game::PlaceHealthBar(s.state);
    s.present->KresliStatus(s.state, 35);
    // No DrawHealthBar follows the second status, so white here proves that the box itself was
    // repainted. In the row with health 100 the bar had covered this very pixel.
    EXPECT_EQ(s.At(560, 30), kWhite) << "the second box covers the bar";
    // Only "0% zdraví" stands in the health text's place; the longer first text is gone.
    if (platform::Font* font = s.present->TextFont()) {
      const int32_t shortEnd = 542 + font->Measure("0% zdraví").width;
      // The same text function is not used here: the Czech words are spelled out, which relies on
      // the language a new Scene starts with. For health 0 both ends are equal and the loop checks
      // nothing; the INT_MAX text may pass the screen's edge, hence the limit of 640.
      const int32_t firstEnd = 542 + font->Measure(std::to_string(row.health) + "% zdraví").width;
      for (int32_t x = shortEnd; x < std::min(firstEnd, 640); ++x) {
        for (int32_t y = 45; y < 45 + font->LineHeight(); ++y) {
          ASSERT_EQ(s.At(x, y), kWhite) << "left over from the first text at " << x << "," << y;
        }
      }
    }
    s.state.ScreenRect = {0, 0, 640, 480};
    s.present->DrawGameOver(s.state);
    // Equality with the full pixel count means that neither the status box nor a letter shows
    // through the overlay.
    EXPECT_EQ(s.Count(game_files::kGameOver), 640 * 480);
  }
}

TEST(SceneTest, AShorterStatusTextLeavesNothingOfTheLongerOneBeforeIt) {
  // The game-over frame draws the status twice in one picture. Every text, drawn first at its
  // longest and then at its shortest, must show only the short one: white paper from the short
  // text's end to where the long one ended.
  struct Row {
    // The point must match where KresliStatus puts the text, and the function must build the same
    // string, because the test derives both ends of the text from them.
    const char* what;
    game::TPoint at;
    // A plain function pointer: the lambda for the gifts row fits because it captures nothing.
    std::string (*text)(present::Language, int32_t);
  };
  const Row rows[] = {
      {"frame rate", {10, 200}, present::FpsText},
      {"welcome", {5, 400}, present::WelcomeText},
      {"health", {542, 45}, present::HealthText},
      {"score", {542, 60}, present::ScoreText},
      {"gifts", {455, 45}, [](present::Language, int32_t v) { return std::to_string(v); }},
  };
  for (const present::Language language : {present::Language::Czech, present::Language::English}) {
    Scene s;
    platform::Font* font = s.present->TextFont();
    if (font == nullptr) {
      // The skip returns from the whole test, so the second language is not tried either.
      GTEST_SKIP() << "no font: no texts to test";
    }
    s.present->SetLanguage(language);
    // INT_MIN prints as 11 characters, "-2147483648", the longest an int32_t can be, while 0
    // prints as one. The frame rate is no field of the state and goes in as the argument.
    s.state.LevelCounter = s.state.Health = s.state.Score = s.state.Ammo = INT_MIN;
    s.present->KresliStatus(s.state, INT_MIN);
    s.state.LevelCounter = s.state.Health = s.state.Score = s.state.Ammo = 0;
    s.present->KresliStatus(s.state, 0);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + (language == present::Language::Czech ? " cs" : " en"));
      const int32_t shortEnd = row.at.x + font->Measure(row.text(language, 0)).width;
      const int32_t longEnd = row.at.x + font->Measure(row.text(language, INT_MIN)).width;
      // Guards the loop below: if the long text did not reach further, there would be no columns
      // to look at and the check would pass without testing anything.
      ASSERT_LT(shortEnd, std::min(longEnd, 640)) << "the long text must reach further";
      int inked = 0;
      for (int32_t x = shortEnd; x < std::min(longEnd, 640); ++x) {
        for (int32_t y = row.at.y; y < row.at.y + font->LineHeight(); ++y) {
          // Anything but white counts, bare grey included, so the long text's paper has to be
          // there as well as its letters gone. Counting first gives one failure for a text rather
          // than one for each pixel.
          inked += s.At(x, y) == kWhite ? 0 : 1;
        }
      }
      EXPECT_EQ(inked, 0) << "pixels left over from the longer text";
      EXPECT_EQ(s.At(shortEnd, row.at.y), kWhite);
    }
  }
}

TEST(SceneTest, TheHintFitsOnOneLineWithTheLongestKeyNames) {
  Scene s;
  const platform::Font* font = s.present->TextFont();
  if (font == nullptr) {
    GTEST_SKIP() << "no font";
  }
  for (const present::Language language : {present::Language::Czech, present::Language::English}) {
    const std::string hint =
        present::ControlsHintText(language, "Num 1", "Num 3", "Num 5", "Num 7", "Num 9");
    // The hint is measured, not drawn. Six pixels stay free on either side, which leaves 628 for
    // the text.
    EXPECT_LE(font->Measure(hint).width, 640 - 2 * 6) << hint;
  }
}

TEST(SceneTest, TextsSitOnWhiteCellsAtTheirPlaces) {
  Scene s;
  s.state.ScrollX = 0;
  s.state.Score = 250;
  s.present->KresliStatus(s.state, 35);
  // Top left corners of the texts: the paper of the first cell.
  for (game::TPoint p : {game::TPoint{10, 200}, game::TPoint{5, 400}, game::TPoint{542, 45},
                         game::TPoint{542, 60}, game::TPoint{455, 45}}) {
    EXPECT_EQ(s.At(p.x, p.y), kWhite) << p.x << "," << p.y;
    // White at x and grey at x - 1 together fix the left edge to the exact pixel; a text one pixel
    // off to either side fails one of the two.
    EXPECT_EQ(s.At(p.x - 1, p.y), kGrey) << p.x - 1 << "," << p.y;
  }
  // At ScrollX 2160 the welcome line has scrolled away.
  Scene far;
  far.state.ScrollX = 2160;
  far.present->KresliStatus(far.state, 35);
  EXPECT_EQ(far.At(5, 400), kGrey);
}

TEST(SceneTest, AmmunitionRowShowsGiftsFromTheLeftOverSevenEmptySlots) {
  struct Row {
    int32_t ammo;
    int gifts;  // slots showing a gift, from the left
  };
  // Counts outside 0 to 7 are held to the row: -3 shows no gift, while 9 and INT_MAX show seven.
  const Row rows[] = {{-3, 0}, {0, 0}, {3, 3}, {7, 7}, {9, 7}, {INT_MAX, 7}};
  for (const Row& row : rows) {
    Scene s;
    s.state.Ammo = row.ammo;
    game::PlaceAmmoRow(s.state);
    s.present->kreslinaboje(s.state);
    for (int slot = 0; slot < 7; ++slot) {
      // Slots start at x 420 and stand 10 apart, and the probe is one pixel inside: slot 0 is read
      // at x 421, slot 6 at x 481.
      EXPECT_EQ(s.At(420 + 10 * slot + 1, 20), slot < row.gifts ? kGift : kEmptySlot)
          << "Ammo " << row.ammo << " slot " << slot;
    }
    EXPECT_EQ(s.At(488, 20), kGrey) << "Ammo " << row.ammo << ": nothing past the last slot";
  }
}

TEST(SceneTest, FramesAPictureLacksDrawNothing) {
  // The count is of one colour on a fresh surface: 0 means the picture left no trace, a smaller
  // number than the full area means it was clipped or covered.
  struct Row {
    const char* what;
    std::function<void(present::Presentation&, game::GameState&)> draw;
    Rgb colour;
    int pixels;
  };
  // Returns a closure that copies phase and x, so it stays valid in the table after this call has
  // ended. The bird at x -10 loses 10 of its 20 columns, which halves its 400 pixels to 200.
  auto bird = [](uint8_t phase, int32_t x) {
    return [phase, x](present::Presentation& p, game::GameState& s) {
      s.BlinkPhase = phase;
      s.Birds[3] = {x, 200};
      p.DrawBird(s, 3);
    };
  };
  // Frames 7 and 8 lie on the two sides of the limit: the first paints 900 pixels, the second must
  // paint none.
  auto blood = [](uint8_t frame) {
    return [frame](present::Presentation& p, game::GameState& s) {
      s.BloodFrame = frame;
      p.DrawBlood(s, 100, 100);
    };
  };
  const Row rows[] = {
      {"bird, phase 1", bird(1, 100), game_files::kBird, 400},
      {"bird, phase 2", bird(2, 100), game_files::kBird, 0},
      {"bird at world x 700", bird(0, 700), game_files::kBird, 0},
      {"bird half off the left", bird(0, -10), game_files::kBird, 200},
      {"blood frame 7", blood(7), {150, 0, 1}, 900},
      {"blood frame 8", blood(8), {150, 0, 1}, 0},
      {"player frame 151",
       [](present::Presentation& p, game::GameState& s) {
         s.PlayerSprite = "maincharPrava";
         s.PlayerFrame = 151;
         p.DrawPlayer(s);
       },
       {10, 10, 200},
       0},
      {"cloud frames of the sky",
       [](present::Presentation& p, game::GameState& s) {
         // This position makes two clouds of 40 by 20 overlap. They share x 500 to 519 and y 50 to
         // 64, 20 by 15 or 300 pixels, so 1600 less 300 leaves 1300 of frame 1's colour.
         s.CloudX = 480;
         s.BlinkPhase = 1;
         p.DrawSky(s);
       },
       // Frame 1 at (480, 50), partly under frame 0 at (500, 45), and at (55, 80).
       game_files::kCloudFrame1, 2 * 800 - 20 * 15},
      {"the cloud's columns past its last frame",
       [](present::Presentation& p, game::GameState& s) { p.DrawSky(s); }, game_files::kCloudTail,
       0},
  };
  for (const Row& row : rows) {
    Scene s;
    row.draw(*s.present, s.state);
    EXPECT_EQ(s.Count(row.colour), row.pixels) << row.what;
  }
}

TEST(SceneTest, ScrolledPicturesStandAtTheirWorldPlaces) {
  Scene s;
  // Screen x is world x less ScrollX: the strip's world x of 10 becomes -2150, and the arrow seen
  // at 565 stands at 2725 in the world.
  s.state.ScrollX = 2160;
  s.present->DrawFinishArrow(s.state);
  s.present->DrawLevelStrip(s.state);
  EXPECT_EQ(s.At(565, 410), (Rgb{170, 170, 0}));
  EXPECT_EQ(s.At(564, 410), kGrey);
  EXPECT_EQ(s.Count({60, 60, 60}), 0) << "the level strip at x -2150";
}

TEST(SceneTest, SummaryBoxLinesAndIcons) {
  Scene s;
  s.present->DrawSummary(s.state);
  // The corners give a box of 200 by 100 from (220, 190), with a one-pixel black border at its
  // upper left and nothing drawn at (420, 290).
  EXPECT_EQ(s.At(220, 190), kBlack);
  EXPECT_EQ(s.At(419, 289), kBlack);
  EXPECT_EQ(s.At(221, 191), kWhite);
  EXPECT_EQ(s.At(420, 290), kGrey);
  struct Icon {
    int32_t x, y;
    Rgb colour;
  };
  // The colours differ, so two icons in each other's place would fail. The first stands above the
  // box; the other three follow one another 20 rows apart.
  for (const Icon& icon : {Icon{220, 112, {1, 100, 200}}, Icon{270, 205, kGift},
                           Icon{270, 225, {2, 100, 200}}, Icon{270, 245, {3, 100, 200}}}) {
    EXPECT_EQ(s.At(icon.x, icon.y), icon.colour) << icon.x << "," << icon.y;
  }
  EXPECT_EQ(s.At(300, 210), kWhite) << "the gifts line's paper";
}

TEST(SceneTest, SnowDrawsEachFlakeWithItsKindsPicture) {
  Scene s;
  s.state.Flakes[150] = {300, 300};
  s.state.FlakeKind[150] = 2;
  s.state.Flakes[149] = {100, 300};
  s.state.FlakeKind[149] = 1;
  s.present->DrawFlake(s.state, 150);
  s.present->DrawFlake(s.state, 149);
  // Kinds 2 and 1 differ by one grey level, which is enough because the comparison is exact.
  EXPECT_EQ(s.At(300, 300), (Rgb{232, 232, 232}));
  EXPECT_EQ(s.At(101, 301), (Rgb{231, 231, 231}));
  // Kinds come only from Random(3); a larger one reaches another entry by index, and one beyond
  // the catalogue fails its lookup.
  s.state.FlakeKind[150] = 3;
  EXPECT_NO_THROW(s.present->DrawFlake(s.state, 150));
  s.state.FlakeKind[150] = 11;
  EXPECT_THROW(s.present->DrawFlake(s.state, 150), game::GameError);
}

TEST(SceneTest, LensBrightensWhatLiesBeneathIt) {
  struct Row {
    const char* what;
    Rgb below;
    game::TPoint pointer;
    game::TPoint probe;
    Rgb expected;
  };
  // The lens adds 195 to a channel and stops at 255: 20, 40, 60 become 215, 235, 255, and white
  // stays white. It reaches 74 pixels right and down from the pointer, with 75 outside. INT_MIN as
  // a coordinate must not wrap round into the picture.
  const Row rows[] = {
      {"over black", kBlack, {0, 0}, {10, 10}, {195, 195, 195}},
      {"bottom right quarter only", kBlack, {0, 0}, {74, 74}, {195, 195, 195}},
      {"outside the square", kBlack, {0, 0}, {75, 75}, kBlack},
      {"over white", kWhite, {320, 240}, {320, 240}, kWhite},
      {"over grey", {20, 40, 60}, {320, 240}, {250, 170}, {215, 235, 255}},
      {"pointer far outside", kBlack, {-1000, INT_MIN}, {0, 0}, kBlack},
  };
  for (const Row& row : rows) {
    Scene s;
    // Replaces the Scene's grey, because the expected colour depends on what lies under the lens.
    s.Back().Fill(row.below);
    s.present->XdrawLens(row.pointer);
    EXPECT_EQ(s.At(row.probe.x, row.probe.y), row.expected) << row.what;
  }
}

TEST(SceneTest, MenuFrameClearsDrawsThePictureAndTheCursor) {
  Scene s;
  // The clearing has to come before the picture, which covers just a part of the screen: x 64
  // beside it still shows the black.
  s.present->ClearToBlack();
  EXPECT_EQ(s.Count(kBlack), 640 * 480);
  s.present->DrawMenuPicture();
  s.state.MenuCursorY = 400;
  s.present->DrawMenuCursor(s.state);
  EXPECT_EQ(s.At(170, 400), kGift);
  EXPECT_EQ(s.At(169, 400), kBlack);
  EXPECT_NE(s.At(30, 30), kBlack) << "the menu picture";
  EXPECT_EQ(s.At(64, 30), kBlack) << "right of the menu picture";
}

TEST(SceneTest, GameFramesOfTheRulesFindEveryPictureAndSoundTheyAskFor) {
  Scene s;
  game::Controls controls;
  // A fixed seed gives the same level and the same run each time, which the list of expected
  // sounds below depends on.
  game::Random random(99);
  game::RecordingServices others;
  others.recording = false;
  game::Context ctx{s.state, controls, random,     *s.present, *s.present,
                    others,  others,   *s.present, others,     others};
  int presented = 0;
  std::vector<std::string> sounds;
  s.present->SetPresentSink([&](const platform::Surface&) { ++presented; });
  // The name arrives as a view; emplace_back makes a string of its own, so the list does not
  // depend on how long the viewed characters last.
  s.present->SetPlayObserver([&](std::string_view name) { sounds.emplace_back(name); });
  s.present->CreatePozadi(s.state);
  game_files::FillLevel(s.state, random);
  // Walk right, jumping and throwing all the way.
  others.nextKeyboard.set(game::StateRight).set(game::StateUp).set(game::StateButton1);
  const int frames = 400;
  for (int frame = 0; frame < frames; ++frame) {
    // The assertion ends the test at the first frame that throws, and names it.
    ASSERT_NO_THROW(game::DXTimer1Timer(ctx)) << "frame " << frame;
  }
  EXPECT_EQ(presented, frames);
  // Jumps, landings, pickups, hits and touches all came up, each finding its catalogue entry.
  for (const char* name : {"skok", "dopad", "darek_sebran", "au", "vranaHigh", "vranaLow"}) {
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), name), sounds.end()) << name;
  }
}

}  // namespace
