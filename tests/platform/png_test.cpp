/*
 * Checks the PNG writers and the reader by round trips through real files, and the conversion of
 * SDL surfaces into the RgbImage that the writer takes. Pixels are packed bytes, three for RGB and
 * four for RGBA, row after row without padding, so most expectations follow from width times
 * height times that count. Failures come back as false with a text in an error string. Each test
 * works in a temporary folder made before it and removed after it.
 */
#include "platform/png.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so tests of this fixture do not find each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("scrollin_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(PngTest, WrittenPictureReadsBackPixelForPixel) {
  RgbImage image;
  image.width = 3;
  image.height = 2;
  // 3 x 2 pixels of 3 bytes make 18. All six colours differ, so swapped rows, columns or channels
  // would show.
  image.pixels = {255, 0, 0, 0,   255, 0,   0,  0,  255,  // red, green, blue
                  0,   0, 0, 255, 255, 255, 12, 34, 56};
  std::string error;
  ASSERT_TRUE(WritePng(Path("a.png"), image, error)) << error;
  RgbImage back;
  ASSERT_TRUE(ReadPng(Path("a.png"), back, error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, image.pixels);

  // Written again under another name, so the bytes may depend on neither the path nor an earlier
  // write.
  ASSERT_TRUE(WritePng(Path("b.png"), image, error)) << error;
  std::ifstream a(Path("a.png"), std::ios::binary), b(Path("b.png"), std::ios::binary);
  std::string bytesA((std::istreambuf_iterator<char>(a)), {}),
      bytesB((std::istreambuf_iterator<char>(b)), {});
  EXPECT_EQ(bytesA, bytesB) << "the same picture must give the same file";
}

TEST_F(PngTest, RgbaPicturesKeepTheirAlpha) {
  // Read back as RGB, alpha composed on black: the opaque pixel keeps its colour, the transparent
  // one turns black, so a writer that dropped or misplaced the alpha shows.
  const std::vector<uint8_t> rgba = {10, 20, 30, 255, 200, 100, 50, 0};
  std::string error;
  ASSERT_TRUE(WritePngRgba(Path("icon.png"), 2, 1, rgba, error)) << error;
  RgbImage back;
  ASSERT_TRUE(ReadPng(Path("icon.png"), back, error)) << error;
  EXPECT_EQ(back.width, 2);
  EXPECT_EQ(back.pixels, (std::vector<uint8_t>{10, 20, 30, 0, 0, 0}));

  // 2 x 1 RGBA pixels need 8 bytes and only 6 are given; the call must fail without leaving a file
  // behind.
  EXPECT_FALSE(WritePngRgba(Path("short.png"), 2, 1, std::vector<uint8_t>(6), error));
  EXPECT_FALSE(std::filesystem::exists(Path("short.png")));
}

TEST_F(PngTest, SurfacesOfEitherDepthGiveTheirColours) {
  struct Row {
    Uint32 format;
    SDL_Color colour;
    uint8_t r, g, b;  // expected after the conversion
  };
  // The 16-bit rows use only 0 and 255, which survive the narrowing to 5 or 6 bits exactly: 255
  // becomes 31 and then 255 again.
  const Row rows[] = {
      {SDL_PIXELFORMAT_RGB888, {10, 200, 30, 255}, 10, 200, 30},
      {SDL_PIXELFORMAT_RGB565, {255, 0, 255, 255}, 255, 0, 255},
      {SDL_PIXELFORMAT_RGB565, {0, 0, 0, 255}, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, row.format);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, row.colour.r, row.colour.g, row.colour.b));
    // The last pixel of the 4 x 3 surface. Its bytes begin at (2 * 4 + 3) * 3 = 33, so a slip in
    // stepping through rows or columns shows there.
    SDL_Rect corner{3, 2, 1, 1};
    SDL_FillRect(surface, &corner, SDL_MapRGB(surface->format, 255, 255, 255));
    RgbImage image = ImageFromSurface(surface);
    // Freed before the assertions, since a failing ASSERT leaves the test at once and would leak
    // the surface.
    SDL_FreeSurface(surface);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 3);
    ASSERT_EQ(image.pixels.size(), 36u);
    EXPECT_EQ(image.pixels[0], row.r) << SDL_GetPixelFormatName(row.format);
    EXPECT_EQ(image.pixels[1], row.g) << SDL_GetPixelFormatName(row.format);
    EXPECT_EQ(image.pixels[2], row.b) << SDL_GetPixelFormatName(row.format);
    EXPECT_EQ(image.pixels[33], 255);
    EXPECT_EQ(image.pixels[35], 255);
  }
  EXPECT_EQ(ImageFromSurface(nullptr).width, 0);
}

TEST_F(PngTest, FailuresAreReportedNotHidden) {
  std::string error;
  RgbImage empty;
  EXPECT_FALSE(WritePng(Path("empty.png"), empty, error));
  // 2 x 2 pixels need 12 bytes, so this image is one short.
  RgbImage wrongSize{2, 2, std::vector<uint8_t>(11)};
  EXPECT_FALSE(WritePng(Path("short.png"), wrongSize, error));
  RgbImage fine{1, 1, {1, 2, 3}};
  // Emptied so that the text searched below comes from this call and not from a failure before it.
  error.clear();
  EXPECT_FALSE(WritePng(Path("no/such/dir/x.png"), fine, error));
  EXPECT_NE(error.find("no/such/dir/x.png"), std::string::npos) << error;

  RgbImage read;
  EXPECT_FALSE(ReadPng(Path("missing.png"), read, error));
  // The temporary stream closes at the end of the statement, so the text is on disk before ReadPng
  // opens the file.
  std::ofstream(Path("text.png")) << "not a png at all";
  EXPECT_FALSE(ReadPng(Path("text.png"), read, error));
}

}  // namespace
}  // namespace platform
