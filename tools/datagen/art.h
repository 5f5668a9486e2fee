#pragma once

#include <array>
#include <string>
#include <vector>

#include "present/language.h"
#include "tools/datagen/canvas.h"

// Every picture of the data set, painted in memory. Sprites are text grids with palettes or
// small painters; the large pictures are painted by code. Level pictures take the level number
// (0 to 5), each level having its own time of day, sky and places.
namespace datagen {

constexpr int kLevels = 6;

// Facts of the game that the pictures are made to fit.
constexpr int kPlayerFrameWidth = 32;
constexpr int kPlayerHeight = 46;  // feet rest on row 45, where the standing test looks
constexpr int kPlayerFrames = 8;   // stand, walk 1-3, rising, falling, top of jump, crouch
constexpr int kBirdFrameWidth = 20;
constexpr int kBirdFrames = 2;
constexpr int kCloudFrameWidth = 40;
constexpr int kArrowFrameWidth = 40;
constexpr int kBloodFrameWidth = 30;
constexpr int kBloodFrames = 8;
constexpr int kGiftWidth = 20;
constexpr int kGiftHeight = 19;
constexpr int kBackdropWidth = 1720;  // 640 on screen + 1080 of backdrop travel
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

// The platform picture: stretched to each platform and pad, it keeps its detail in end caps this
// many columns wide at either end; between them, neighbouring columns are nearly alike.
constexpr int kPlatformWidth = 64;
constexpr int kPlatformEndCap = 4;

// The sprites (key colour in brackets).
Canvas PlayerSheet(bool facingLeft, Rgb key);  // [blue] maincharprava/leva, [white] ...2
Canvas BirdSheet(int level);                   // [white] ptak per level; level -1 gives ptak2
Canvas CloudSheet();                           // [white]
Canvas ArrowSheet();                           // [white]
Canvas BloodSheet();                           // [white]
Canvas Gift();                                 // [blue]
Canvas GiftEmpty();                            // [blue]
Canvas Bonus();                                // [blue]
Canvas PlatformSmall();                        // [white]
Canvas Snowflake(int kind);                    // [black] kind 0..2
Canvas Lens();                                 // [black]
Canvas HealthBar();                            // [black]
Canvas Clock();                                // [white]
Canvas Heart();                                // [white]

// The painted pictures.
Canvas Platform(int level);                   // [white] stretched over every platform and pad
Canvas LevelStrip(int level);                 // [white] sign beside the start pad
Canvas Finis(present::Language language);     // [white]
Canvas GameOver(present::Language language);  // [white] stretched over the screen
Canvas Backdrop(int level);                   // [black] no pixel may be black
Canvas Sun(int level);                        // [black] sun, moon or star of the level over its sky
Canvas Menu(present::Language language);      // menu picture with the six labels

// The sky colour of a level at row y; the backdrop and the sun picture share it so that the
// sun's glow meets the backdrop without a seam.
Rgb SkyAt(int level, int y);

// The items of the menu: the y at which the game draws the cursor (the gift picture, at x 170)
// beside it, and the mouse rectangle that chooses it (left, top, right, bottom; right and bottom
// exclusive). Their words are the language's (PictureWords::items, in the same order).
struct MenuItem {
  int cursorY;
  int left, top, right, bottom;
};
constexpr size_t kMenuItems = 6;
const std::array<MenuItem, kMenuItems>& MenuItems();

// Every word the pictures carry, in one language. A language the game speaks has a row here;
// the pictures that carry words are written once for each.
struct PictureWords {
  const char* subtitle;  // under the game's name on the menu
  std::array<const char*, kMenuItems> items;
  const char* gameOver;  // the game-over picture's title and the line beneath it
  const char* tryAgain;
  const char* finish;  // on the finish banner
};
const PictureWords& WordsIn(present::Language language);

// Rows below the cursor's y to the middle of the gift's box, which the eye takes for the
// cursor's row (the bow above it is thinner).
constexpr int kMenuCursorMiddle = 10;

// Where the menu draws the label of `item` in bold DejaVu Sans of `size` pixels (the point given
// to DrawText): centred across its rectangle, and with its letters centred on the cursor's row as
// far as the rectangle allows, since the letters must stay inside it to be clicked.
struct LabelPlace {
  int x, y;
};
LabelPlace PlaceMenuLabel(const MenuItem& item, const char* label, int size);

}  // namespace datagen
