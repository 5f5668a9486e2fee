/*
 * Checks how pictures are cut into frames, drawn with a key colour, stretched, looked up, cached
 * from disk and swapped by language. The drawing tests share one path: an entry gets its picture
 * and key colour, RebuildFrames derives its frames, drawing copy and optional key for the format
 * of a back surface, and the static draw functions use those. A change to an entry's pattern or
 * transparency is therefore followed by another RebuildFrames before the next draw. Results are
 * read back as pixels and held against known colours, a reference stretch or the surface's earlier
 * content.
 */
#include "present/picture_catalogue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "present/presentation.h"
#include "present/worded_pictures.h"
#include "support/recording_services.h"
#include "tests/platform/media_fixtures.h"
#include "tests/present/game_files.h"

namespace {

using platform::PixelRect;
using platform::Rgb;
using present::PictureCatalogue;
using present::PictureEntry;

// Turns a frame list into one text, so that number, order and edges are compared at once and a
// failure prints both lists. No frames give an empty text, while one empty frame gives
// "[0,0,0,0]"; the table below relies on that difference.
std::string Frames(const std::vector<PixelRect>& frames) {
  std::string out;
  for (const PixelRect& f : frames) {
    out += "[" + std::to_string(f.left) + "," + std::to_string(f.top) + "," +
           std::to_string(f.right) + "," + std::to_string(f.bottom) + "]";
  }
  return out;
}

TEST(PictureCatalogueTest, PicturesAreCutIntoWholeFramesSideBySideAndRowByRow) {
  struct Row {
    const char* what;
    int32_t width, height, frameWidth, frameHeight, skipWidth, skipHeight;
    const char* frames;
  };
  // Right and bottom edges are exclusive. A gap is needed only between frames, not after the last:
  // 25 pixels with frames of 10 and gaps of 5 hold two, at 0 and 15, the second ending exactly at
  // 25. A gap of -10 after a frame of 10 makes the step 0, which must give no frames rather than a
  // division by zero or an endless row.
  const Row rows[] = {
      {"cloud: the last 10 columns belong to no frame", 90, 20, 40, 20, 0, 0,
       "[0,0,40,20][40,0,80,20]"},
      {"whole picture", 16, 16, 16, 16, 0, 0, "[0,0,16,16]"},
      {"pattern wider than the picture", 30, 20, 40, 20, 0, 0, ""},
      {"blood: eight frames", 240, 30, 30, 30, 0, 0,
       "[0,0,30,30][30,0,60,30][60,0,90,30][90,0,120,30][120,0,150,30][150,0,180,30][180,0,210,30]["
       "210,0,240,30]"},
      {"rows, numbered row by row", 20, 20, 10, 10, 0, 0,
       "[0,0,10,10][10,0,20,10][0,10,10,20][10,10,20,20]"},
      {"gaps between columns and rows", 25, 25, 10, 10, 5, 5,
       "[0,0,10,10][15,0,25,10][0,15,10,25][15,15,25,25]"},
      {"gap that swallows the step", 20, 20, 10, 20, -10, 0, ""},
      {"empty picture", 0, 0, 0, 0, 0, 0, "[0,0,0,0]"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Frames(present::CutFrames(row.width, row.height, row.frameWidth, row.frameHeight,
                                        row.skipWidth, row.skipHeight)),
              row.frames)
        << row.what;
  }
}

// A catalogue with one entry: a 3 x 1 picture of white, near-white and red, keyed white.
struct KeyedCatalogue {
  // Declared before the reference below, because members are initialised in this order and Add()
  // needs a finished catalogue.
  PictureCatalogue catalogue;
  PictureEntry& entry = catalogue.Add();
  KeyedCatalogue() {
    // Solid red first; the next two lines overwrite pixels 0 and 1, so only pixel 2 stays red.
    entry.Picture = media_fixtures::Solid(3, 1, {200, 0, 0});
    entry.Picture.WritePixel(0, 0, entry.Picture.MapRgb({255, 255, 255}));
    // Near-white differs from white at 8 bits per channel but not at 16 bits per pixel: 250 >> 3
    // and 255 >> 3 are both 31, and 252 >> 2 and 255 >> 2 are both 63.
    entry.Picture.WritePixel(1, 0, entry.Picture.MapRgb({250, 252, 250}));
    entry.TransparentColor = {255, 255, 255};
    entry.Name = "mrak";
  }
};

TEST(PictureCatalogueTest, KeyColourIsComparedInTheBackSurfacesFormat) {
  struct Row {
    int bits;
    bool nearWhiteDrawn;
  };
  for (const Row& row : {Row{32, true}, Row{16, false}}) {
    SCOPED_TRACE(std::to_string(row.bits) + " bits");
    KeyedCatalogue k;
    platform::Surface back = platform::Surface::Create(640, 480, row.bits);
    // The format of this surface decides the outcome. At 16 bits near-white has become the key's
    // own value by the time it is compared, so it is left out along with white.
    k.catalogue.RebuildFrames(back);
    PictureCatalogue::Draw(back, k.entry, 10, 10, 0);
    EXPECT_EQ(back.ReadRgb(10, 10), (Rgb{0, 0, 0})) << "white is the key";
    EXPECT_EQ(back.ReadRgb(11, 10) != Rgb{}, row.nearWhiteDrawn) << "near-white";
    EXPECT_NE(back.ReadRgb(12, 10), (Rgb{})) << "red";
    // Not transparent: the key is not applied.
    k.entry.Transparent = false;
    // The key is settled when frames are built, so the changed flag needs a rebuild to count.
    k.catalogue.RebuildFrames(back);
    // Ten rows lower than before, on pixels the keyed draw has not touched.
    PictureCatalogue::Draw(back, k.entry, 10, 20, 0);
    EXPECT_EQ(back.ReadRgb(10, 20), (Rgb{255, 255, 255}));
  }
}

// Stretched draws of a keyed entry, at any width, give the pixels of the plain nearest-pixel
// stretch that compares every pixel with the key, at the first draw at a width and at later ones.
TEST(PictureCatalogueTest, StretchedKeyedDrawsGiveThePixelsOfTheComparingStretch) {
  struct Row {
    const char* what;
    game::TRect rect;
    int32_t frame;
  };
  const Row rows[] = {
      {"wider", {100, 100, 190, 115}, 0},
      {"narrower", {100, 100, 146, 115}, 0},
      {"own width", {100, 100, 164, 115}, 0},
      {"wider and taller", {100, 100, 198, 137}, 0},
      {"second frame, shorter", {10, 10, 90, 17}, 1},
      {"cut at the left edge", {-37, 200, 43, 215}, 0},
      {"cut at the right and bottom edges", {600, 470, 680, 485}, 1},
      {"one column", {300, 50, 301, 65}, 0},
      {"off the screen", {-300, 0, -200, 15}, 0},
  };
  for (int bits : {32, 16}) {
    // Two 64 x 15 frames, one above the other, like a platform: long opaque runs between key
    // gaps, rows that differ, one row all key.
    PictureCatalogue catalogue;
    PictureEntry& entry = catalogue.Add();
    // Starts all white, which is the key; the loops then paint the opaque parts and leave the rest
    // as gaps.
    entry.Picture = media_fixtures::Solid(64, 30, {255, 255, 255});
    for (int32_t y = 0; y < 30; ++y) {
      // The run's ends shift with the row: row 0 is opaque from 3 to 59, row 4 from 7 to 58, each
      // with a gap from 20 to 25. A stretch that took the runs of a neighbouring row would show up
      // as wrong pixels.
      for (int32_t x = 3 + y % 5; x < 60 - y % 3; ++x) {
        if (y != 7 && (x < 20 || x > 25)) {
          // The row and column are coded in the colour, so a pixel fetched from the wrong place is
          // noticed. Blue stays at 90, so no opaque pixel can turn into the white key, even at 16
          // bits.
          const Rgb colour{static_cast<uint8_t>(4 * x), static_cast<uint8_t>(8 * y), 90};
          entry.Picture.WritePixel(x, y, entry.Picture.MapRgb(colour));
        }
      }
    }
    entry.TransparentColor = {255, 255, 255};
    // Only the height is given; the width falls back to the picture's 64. Frame 0 is rows 0 to 14,
    // with the all-key row 7 in it, and frame 1 is rows 15 to 29.
    entry.PatternHeight = 15;
    platform::Surface back = platform::Surface::Create(640, 480, bits);
    catalogue.RebuildFrames(back);
    // Without a key both sides would be plain stretches and the comparison would say nothing about
    // gaps.
    ASSERT_TRUE(entry.key.has_value());
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(bits) + " bits");
      // A background that is neither black nor the key, so pixels the stretch must leave alone are
      // checked too. Both surfaces go through the same conversion and start out equal.
      platform::Surface expected =
          media_fixtures::Solid(640, 480, {10, 20, 30}).ConvertedLike(back);
      platform::StretchKeyed(expected,
                             {row.rect.left, row.rect.top, row.rect.right, row.rect.bottom},
                             entry.pixels, entry.frames[static_cast<size_t>(row.frame)], entry.key);
      // Each pass draws on a fresh surface: an error in the second draw cannot hide under correct
      // pixels from the first.
      for (const char* draw : {"first", "again"}) {
        platform::Surface actual =
            media_fixtures::Solid(640, 480, {10, 20, 30}).ConvertedLike(back);
        PictureCatalogue::StretchDraw(actual, entry, row.rect, row.frame);
        for (int32_t y = 0; y < 480; ++y) {
          for (int32_t x = 0; x < 640; ++x) {
            ASSERT_EQ(actual.ReadPixel(x, y), expected.ReadPixel(x, y))
                << draw << " draw, pixel " << x << "," << y;
          }
        }
      }
    }
    // Many widths in turn, more than are kept at once.
    for (int32_t width = 1; width <= 130; width += 3) {
      // The widths run 1, 4, 7 and so on up to 130, 44 in all, from a single column to about twice
      // the frame's 64, while 15 source rows become 20.
      SCOPED_TRACE("width " + std::to_string(width) + " at " + std::to_string(bits) + " bits");
      platform::Surface expected = platform::Surface::Create(640, 480, bits);
      platform::Surface actual = platform::Surface::Create(640, 480, bits);
      platform::StretchKeyed(expected, {5, 5, 5 + width, 25}, entry.pixels, entry.frames[0],
                             entry.key);
      PictureCatalogue::StretchDraw(actual, entry, {5, 5, 5 + width, 25}, 0);
      // The widest target ends at column 135 and row 25, so this area takes in every draw and a
      // margin around it without reading the whole screen 44 times.
      for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 140; ++x) {
          ASSERT_EQ(actual.ReadPixel(x, y), expected.ReadPixel(x, y)) << "pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST(PictureCatalogueTest, MissingFramesDrawNothingInEveryMode) {
  KeyedCatalogue k;
  platform::Surface back = platform::Surface::Create(640, 480, 32);
  // Before frames are built, and for frame indices the entry lacks, nothing is drawn.
  PictureCatalogue::Draw(back, k.entry, 0, 0, 0);
  k.catalogue.RebuildFrames(back);
  // The 3 x 1 picture has just frame 0. The values next to it catch an index check that is off by
  // one, and the two extremes catch one that overflows or tests a single end.
  for (int32_t frame : {-1, 1, 151, INT32_MIN, INT32_MAX}) {
    PictureCatalogue::Draw(back, k.entry, 0, 0, frame);
    PictureCatalogue::StretchDraw(back, k.entry, {0, 0, 640, 480}, frame);
    PictureCatalogue::DrawAdd(back, k.entry, {0, 0, 640, 480}, frame, 250);
  }
  // A pattern wider than the picture leaves the entry without frames.
  k.entry.PatternWidth = 4;
  // The pattern is now 4 wide and the picture 3, so the rebuild must also drop the frame that was
  // there before.
  k.catalogue.RebuildFrames(back);
  EXPECT_TRUE(k.entry.frames.empty());
  PictureCatalogue::Draw(back, k.entry, 0, 0, 0);
  // The stretched draws above had the whole surface as their target, so a grid of every seventh
  // pixel is enough to notice one that drew.
  for (int32_t y = 0; y < 480; y += 7) {
    for (int32_t x = 0; x < 640; x += 7) {
      ASSERT_EQ(back.ReadPixel(x, y), 0u) << "pixel " << x << "," << y;
    }
  }
}

TEST(PictureCatalogueTest, LookupsFailWithTheGamesTexts) {
  KeyedCatalogue k;
  PictureEntry& unnamed = k.catalogue.Add();
  // The entry is named "mrak": the lookup ignores case. Comparing addresses shows that the entry
  // itself is returned, and that adding a second one did not move the first.
  EXPECT_EQ(&k.catalogue.Find("MRAK"), &k.entry);
  EXPECT_EQ(&k.catalogue.Find(""), &unnamed) << "an empty name is a name like any other";
  EXPECT_EQ(&k.catalogue.At(1), &unnamed);
  struct Row {
    std::function<void()> lookup;
    const char* message;
  };
  // With two entries the valid indices are 0 and 1, so 2 is the first one past the end. The
  // messages quote the name or index that was asked for.
  const Row rows[] = {
      {[&] { k.catalogue.Find("mraky"); }, "Image 'mraky' not found"},
      {[&] { k.catalogue.At(2); }, "List index out of bounds (2)"},
      {[&] { k.catalogue.At(-1); }, "List index out of bounds (-1)"},
  };
  for (const Row& row : rows) {
    // Caught by hand because the text matters, not just the type. A lookup that returns normally
    // reaches the ADD_FAILURE.
    try {
      row.lookup();
      ADD_FAILURE() << "no error for " << row.message;
    } catch (const game::GameError& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
  }
  // Kept for last, since the references above point at entries of this catalogue.
  k.catalogue.Clear();
  EXPECT_EQ(k.catalogue.Count(), 0);
}

// No frames are built here: the size comes straight from the entry's pattern and picture. Width
// and height are decided separately, so a pattern width of 2 is used while a height of -4, not
// being positive, gives way to the picture's 1.
TEST(PictureCatalogueTest, FrameSizeIsThePatternOrThePicture) {
  KeyedCatalogue k;
  EXPECT_EQ(PictureCatalogue::FrameSizeOf(k.entry).width, 3);
  EXPECT_EQ(PictureCatalogue::FrameSizeOf(k.entry).height, 1);
  k.entry.PatternWidth = 2;
  k.entry.PatternHeight = -4;
  EXPECT_EQ(PictureCatalogue::FrameSizeOf(k.entry).width, 2);
  EXPECT_EQ(PictureCatalogue::FrameSizeOf(k.entry).height, 1);
}

}  // namespace

TEST(PictureCatalogueTest, OnlyPicturesThatHaveTheKeyColourAreDrawnKeyed) {
  for (int bits : {32, 16}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    KeyedCatalogue k;
    PictureEntry& opaque = k.catalogue.Add();
    opaque.Picture = media_fixtures::Solid(2, 1, {10, 20, 30});
    opaque.TransparentColor = {255, 255, 255};
    platform::Surface back = platform::Surface::Create(640, 480, bits);
    // White is the key colour, so any pixel wrongly left out of the opaque picture would stay
    // white and fail the checks below.
    back.Fill({255, 255, 255});
    k.catalogue.RebuildFrames(back);
    EXPECT_TRUE(k.entry.key.has_value()) << "the cloud has white pixels";
    EXPECT_FALSE(opaque.key.has_value()) << "no white pixel: copied plainly";
    // Drawn over white, the plain copy gives every pixel of the picture.
    PictureCatalogue::Draw(back, opaque, 5, 5, 0);
    // The expected colour goes through the back surface's own mapping, so the rounding at 16 bits
    // is the same on both sides.
    EXPECT_EQ(back.ReadPixel(5, 5), back.MapRgb(opaque.Picture.ReadRgb(0, 0)));
    EXPECT_EQ(back.ReadPixel(6, 5), back.MapRgb(opaque.Picture.ReadRgb(1, 0)));
  }
}

// DrawCovers lets the menu frame leave out its clear: it must say yes only where the draw writes
// every pixel of the target, which the draw itself shows.
TEST(PictureCatalogueTest, ADrawCoversTheTargetExactlyWhereItLeavesNothingOfWhatWasThere) {
  struct Row {
    const char* what;
    int32_t width, height, frameWidth;  // the picture, and its frames' width (0: the picture's)
    bool keyPixel;                      // one pixel in the key colour
    int32_t x, y, frame;
  };
  // The target is 20 x 10. At (-5, -3) a 30 x 15 picture reaches columns -5 to 24 and rows -3 to
  // 11, which covers it; 15 rows starting at -6 end at row 8 and leave row 9 bare.
  const Row rows[] = {
      {"the target's size exactly", 20, 10, 0, false, 0, 0, 0},
      {"larger, placed up and to the left", 30, 15, 0, false, -5, -3, 0},
      {"one column short", 19, 10, 0, false, 0, 0, 0},
      {"one row short", 20, 9, 0, false, 0, 0, 0},
      {"moved right by one", 20, 10, 0, false, 1, 0, 0},
      {"moved too far up", 20, 15, 0, false, 0, -6, 0},
      {"with a key pixel", 20, 10, 0, true, 0, 0, 0},
      {"the second of two frames", 40, 10, 20, false, 0, 0, 1},
      {"a frame it lacks", 20, 10, 0, false, 0, 0, 1},
  };
  // Differs from the picture's colour and from the key, so a pixel that still reads this was not
  // written. The 32-bit target gives it back exactly.
  constexpr Rgb kBefore{1, 2, 3};
  for (const Row& row : rows) {
    PictureCatalogue catalogue;
    PictureEntry& entry = catalogue.Add();
    entry.Picture = media_fixtures::Solid(row.width, row.height, {10, 20, 30});
    if (row.keyPixel) {
      entry.Picture.WritePixel(3, 3, entry.Picture.MapRgb({255, 255, 255}));
    }
    entry.TransparentColor = {255, 255, 255};
    entry.PatternWidth = row.frameWidth;
    platform::Surface back = platform::Surface::Create(20, 10, 32);
    catalogue.RebuildFrames(back);
    back.Fill(kBefore);
    const bool covers = PictureCatalogue::DrawCovers(back, entry, row.x, row.y, row.frame);
    PictureCatalogue::Draw(back, entry, row.x, row.y, row.frame);
    bool leftOver = false;
    for (int32_t y = 0; y < back.Height(); ++y) {
      for (int32_t x = 0; x < back.Width(); ++x) {
        leftOver = leftOver || back.ReadRgb(x, y) == kBefore;
      }
    }
    // Checked in both directions: a wrong yes would leave old pixels in a frame that skipped its
    // clear, a wrong no would clear for nothing.
    EXPECT_EQ(covers, !leftOver) << row.what;
  }
}

TEST(PictureCatalogueTest, AtThirtyTwoBitsThePictureIsItsOwnDrawingCopyAndKeepsItsColours) {
  KeyedCatalogue k;
  // Read before any rebuild, as the value that must survive the trip through 16 bits.
  const Rgb nearWhite = k.entry.Picture.ReadRgb(1, 0);
  platform::Surface back32 = platform::Surface::Create(640, 480, 32);
  platform::Surface back16 = platform::Surface::Create(640, 480, 16);
  k.catalogue.RebuildFrames(back32);
  EXPECT_EQ(k.entry.pixels.Sdl(), k.entry.Picture.Sdl()) << "one copy of the pixels";
  // Full screen and back: the 16-bit copy is made from the picture, which keeps every colour.
  k.catalogue.RebuildFrames(back16);
  EXPECT_NE(k.entry.pixels.Sdl(), k.entry.Picture.Sdl());
  EXPECT_EQ(k.entry.pixels.BitsPerPixel(), 16);
  k.catalogue.RebuildFrames(back32);
  // Had the new 32-bit copy been made from the 16-bit one, near-white would have merged with white
  // and been left out as the key, leaving black here.
  PictureCatalogue::Draw(back32, k.entry, 0, 0, 0);
  EXPECT_EQ(back32.ReadRgb(1, 0), nearWhite);
}

TEST(PictureCatalogueTest, FilesAreDecodedAgainOnlyWhenTheyChange) {
  media_fixtures::TempFolder folder;
  media_fixtures::WritePicture(folder, "a.bmp", media_fixtures::Solid(4, 2, {200, 0, 0}));
  media_fixtures::WritePicture(folder, "b.bmp", media_fixtures::Solid(4, 2, {0, 200, 0}));
  present::PictureFiles files;
  files.BeginLoad();
  // These surfaces stay alive to the end of the test. The checks compare SDL surface addresses,
  // which would mean nothing if a released surface's address could be used again.
  const platform::Surface a = files.Load(folder.Root() / "a.bmp");
  const platform::Surface b = files.Load(folder.Root() / "b.bmp");
  files.EndLoad();
  EXPECT_EQ(a.BitsPerPixel(), 32) << "held in the drawing format";
  EXPECT_EQ(a.ReadRgb(3, 1), (Rgb{200, 0, 0}));

  files.BeginLoad();
  EXPECT_EQ(files.Load(folder.Root() / "a.bmp").Sdl(), a.Sdl()) << "unchanged: the same pixels";
  // Changed, even to the same size: decoded again.
  media_fixtures::WritePicture(folder, "b.bmp", media_fixtures::Solid(4, 2, {0, 0, 200}));
  // The new file has the old one's size, and both may be written within one tick of the file
  // system's clock. Moving the time on by two seconds makes the change visible for certain.
  std::filesystem::last_write_time(
      folder.Root() / "b.bmp",
      std::filesystem::last_write_time(folder.Root() / "b.bmp") + std::chrono::seconds(2));
  const platform::Surface changed = files.Load(folder.Root() / "b.bmp");
  EXPECT_NE(changed.Sdl(), b.Sdl());
  EXPECT_EQ(changed.ReadRgb(0, 0), (Rgb{0, 0, 200}));
  files.EndLoad();

  // A file that has gone fails as before, and a picture not asked for in a load is let go.
  std::filesystem::remove(folder.Root() / "a.bmp");
  files.BeginLoad();
  EXPECT_THROW(files.Load(folder.Root() / "a.bmp"), platform::LoadError);
  files.EndLoad();
  media_fixtures::WritePicture(folder, "a.bmp", media_fixtures::Solid(4, 2, {200, 0, 0}));
  // A load that asks for nothing, so b is not among the pictures to keep.
  files.BeginLoad();
  files.EndLoad();
  files.BeginLoad();
  EXPECT_NE(files.Load(folder.Root() / "b.bmp").Sdl(), changed.Sdl())
      << "b was not asked for last time";
  files.EndLoad();
}

namespace {

// A picture with words, written in a colour of its own for each language, and how the game
// draws it.
struct WordedPicture {
  const char* file;
  int32_t width;
  int32_t height;
  // Draws the picture and reads a pixel it covers.
  std::function<Rgb(present::Presentation&, game::GameState&)> drawn;
};

// Red tells the language and green the picture: picture 2 in language 1 is (100, 160, 90). Red is
// 240 for a fourth language; a fifth would pass 255 and wrap to 54.
Rgb LanguageColour(size_t picture, size_t language) {
  return {static_cast<uint8_t>(30 + 70 * language), static_cast<uint8_t>(40 + 60 * picture), 90};
}

// Neighbouring languages differ by 70 in red, far above this tolerance, so a colour cannot be near
// two of them. The subtraction is done in int and cannot wrap.
bool Near(Rgb a, Rgb b) {  // the menu is a JPEG
  return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
}

TEST(PictureCatalogueTest, EveryLanguageShowsItsOwnPicturesWithWords) {
  const WordedPicture pictures[] = {
      {"menu.jpg", 64, 48,
       [](present::Presentation& p, game::GameState&) {
         p.DrawMenuPicture();
         return p.BackSurface().ReadRgb(30, 30);
       }},
      {"gameover.bmp", 64, 48,
       [](present::Presentation& p, game::GameState& s) {
         // Set here rather than once for the test, so that this draw does not depend on what ran
         // before it.
         s.ScreenRect = {0, 0, 640, 480};
         p.DrawGameOver(s);
         return p.BackSurface().ReadRgb(320, 240);
       }},
      {"finis.bmp", 10, 10,
       [](present::Presentation& p, game::GameState& s) {
         p.DrawSummary(s);
         return p.BackSurface().ReadRgb(225, 117);
       }},
  };
  for (const WordedPicture& picture : pictures) {
    ASSERT_TRUE(present::IsWordedPicture(picture.file)) << picture.file;
  }
  const std::string late = present::WordedPictureFile("finis.bmp", present::kForeignLanguage);
  media_fixtures::TempFolder folder;
  // Comes before the loop below, which then replaces any worded picture of the same name with one
  // in its language's colour.
  game_files::WriteGameFiles(folder);
  media_fixtures::UseDummyAudio();
  for (size_t p = 0; p < std::size(pictures); ++p) {
    for (size_t l = 0; l < present::kLanguageCount; ++l) {
      const std::string file =
          present::WordedPictureFile(pictures[p].file, present::kLanguages[l].language);
      if (file != late) {
        media_fixtures::WritePicture(
            folder, "files/" + file,
            media_fixtures::Solid(pictures[p].width, pictures[p].height, LanguageColour(p, l)));
      }
    }
  }
  game::RecordingServices dialogs;
  game::GameState state;
  present::Presentation presentation(dialogs, {folder.Root() / "files", false, 32});
  presentation.ReloadCatalogue(0);
  auto expectOwnPictures = [&](present::Language language, const char* when) {
    const size_t l = present::LanguageIndex(language);
    for (size_t p = 0; p < std::size(pictures); ++p) {
      const std::string file = present::WordedPictureFile(pictures[p].file, language);
      SCOPED_TRACE(file + " " + when);
      // Without this, a picture that failed to draw could pass on pixels left by an earlier round.
      presentation.ClearToBlack();
      const Rgb shown = pictures[p].drawn(presentation, state);
      // The game's own picture stands in for a file the folder lacks.
      const size_t own = file == late ? present::LanguageIndex(present::kGameLanguage) : l;
      // Compares with every language's colour, so the check fails both when the right picture is
      // absent and when another language's is shown.
      for (size_t other = 0; other < present::kLanguageCount; ++other) {
        EXPECT_EQ(Near(shown, LanguageColour(p, other)), other == own)
            << present::kLanguages[other].code << "'s colour";
      }
    }
  };
  for (const present::LanguageInfo& language : present::kLanguages) {
    // No reload follows before the first check: choosing the language must be enough to change the
    // pictures.
    presentation.SetLanguage(language.language);
    expectOwnPictures(language.language, "after choosing it");
    // A level load and a new surface (full screen and back) keep the language's pictures.
    presentation.ReloadCatalogue(0);
    presentation.StartSurface(16, state);
    presentation.StartSurface(32, state);
    expectOwnPictures(language.language, "after a level load");
  }
  // A file that comes after the language was chosen shows from the next level load on, as a web
  // page's later package brings it.
  presentation.SetLanguage(present::kForeignLanguage);
  media_fixtures::WritePicture(
      folder, "files/" + late,
      media_fixtures::Solid(10, 10,
                            LanguageColour(2, present::LanguageIndex(present::kForeignLanguage))));
  // Until this reload the game's own picture stood in, as the loop above checked; now the new file
  // must be found without choosing the language again.
  presentation.ReloadCatalogue(0);
  presentation.ClearToBlack();
  EXPECT_TRUE(Near(pictures[2].drawn(presentation, state),
                   LanguageColour(2, present::LanguageIndex(present::kForeignLanguage))));
  // Covers the whole test, including the loads made while the held-back file was absent.
  EXPECT_TRUE(dialogs.Lines("information").empty()) << "a missing picture with words is no fault";
}

}  // namespace
