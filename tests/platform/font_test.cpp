/*
 * Tests text drawing by measuring a string, drawing it on a surface and reading the pixels back.
 * Measure gives the rectangle that Draw then fills with white paper and dark letters, so the
 * pixels inside and just outside that rectangle show whether the two agree. Further tests cover
 * accented UTF-8 letters, clipping at the surface's edges and a missing font file.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

namespace {

TEST(FontTest, TextCoversExactlyItsCellsWithInkOnPaper) {
  platform::Font font = platform::Font::OpenSansSerif(11);
  const std::string text = "Vítej v 3. levelu ! dárků";
  platform::TextExtent extent = font.Measure(text);
  ASSERT_GT(extent.width, 0);
  EXPECT_GE(extent.height, 11);
  EXPECT_LE(extent.height, 16);

  for (int bits : {32, 16}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    platform::Surface target = platform::Surface::Create(640, 480, bits);
    // Red is neither paper nor ink, so a pixel still red was not drawn on. Its channels are full
    // or zero, which 16-bit pixels hold without rounding.
    const platform::Rgb red{255, 0, 0};
    target.Fill(red);
    font.Draw(target, 10, 20, text);
    int ink = 0;
    int untouched = 0;
    for (int32_t y = 20; y < 20 + extent.height; ++y) {
      for (int32_t x = 10; x < 10 + extent.width; ++x) {
        platform::Rgb c = target.ReadRgb(x, y);
        untouched += (c == red) ? 1 : 0;
        // Only clearly dark pixels count as ink; the paler, smoothed edges of letters do not.
        ink += (c.r < 100 && c.g < 100 && c.b < 100) ? 1 : 0;
      }
    }
    EXPECT_EQ(untouched, 0) << "the paper covers every cell";
    EXPECT_GT(ink, 50) << "some letters are drawn";
    // The cells span x = 10 to 9 + width, so this is the first column beyond them.
    EXPECT_EQ(target.ReadRgb(10 + extent.width, 20), red) << "right of the cells";
    EXPECT_EQ(target.ReadRgb(10, 20 + extent.height), red) << "below the cells";
    EXPECT_EQ(target.ReadRgb(9, 20), red) << "left of the cells";
  }
}

TEST(FontTest, CzechLettersAreMeasuredAsTheirOwnGlyphs) {
  platform::Font font = platform::Font::OpenSansSerif(11);
  EXPECT_EQ(font.Measure("").width, 0);
  // Each accented letter is one glyph: "ů" is as wide as one letter, not as two bytes' worth.
  EXPECT_LT(font.Measure("ů").width, font.Measure("uu").width);
  EXPECT_GT(font.Measure("dárků").width, font.Measure("d").width);
}

TEST(FontTest, TextHangingOffTheSurfaceIsClipped) {
  platform::Font font = platform::Font::OpenSansSerif(11);
  platform::Surface target = platform::Surface::Create(64, 32, 32);
  font.Draw(target, -2155, 400, "Vítej v 0. levelu !");
  // Only columns 60 to 63 are on the surface, and the text's top five rows are above it. The pixel
  // at (63, 0) must still get paper.
  font.Draw(target, 60, -5, "SCORE : 100");
  // Adding the text's width to this x would overflow a 32-bit int, so clipping has to cope with
  // positions at the very ends of the range.
  font.Draw(target, INT32_MAX, INT32_MIN, "FPS : 35");
  EXPECT_EQ(target.ReadRgb(63, 0), (platform::Rgb{255, 255, 255}))
      << "the paper of the one on the edge";
  // No text reaches this corner, so it keeps the black of the new surface.
  EXPECT_EQ(target.ReadRgb(0, 31), (platform::Rgb{0, 0, 0}));
}

TEST(FontTest, AMissingFontFileIsALoadError) {
  EXPECT_THROW(platform::Font("/nonexistent/font.ttf", 11), platform::LoadError);
}

}  // namespace
