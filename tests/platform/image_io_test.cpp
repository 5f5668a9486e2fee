#include "platform/image_io.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/media_fixtures.h"

namespace {

using media_fixtures::Solid;
using media_fixtures::TempFolder;

TEST(ImageIoTest, BitmapsAndJpegsDecodeToTheirSizeAndColour) {
  TempFolder folder;
  media_fixtures::WritePicture(folder, "a.bmp", Solid(90, 20, {10, 120, 250}));
  media_fixtures::WritePicture(folder, "b.jpg", Solid(33, 17, {200, 40, 40}));
  platform::Surface bmp = platform::LoadPicture(folder.Root() / "A.BMP");
  ASSERT_FALSE(bmp.Empty());
  EXPECT_EQ(bmp.Width(), 90);
  EXPECT_EQ(bmp.Height(), 20);
  EXPECT_EQ(bmp.ReadRgb(89, 19), (platform::Rgb{10, 120, 250}));
  platform::Surface jpg = platform::LoadPicture(folder.Root() / "b.jpg");
  ASSERT_FALSE(jpg.Empty());
  EXPECT_EQ(jpg.Width(), 33);
  EXPECT_EQ(jpg.Height(), 17);
  platform::Rgb c = jpg.ReadRgb(16, 8);
  EXPECT_LE(std::abs(c.r - 200) + std::abs(c.g - 40) + std::abs(c.b - 40), 12) << "lossy, but close";
}

TEST(ImageIoTest, DamagedOrUnknownPicturesAreLoadErrors) {
  TempFolder folder;
  media_fixtures::WritePicture(folder, "whole.bmp", Solid(40, 40, {1, 2, 3}));
  media_fixtures::WritePicture(folder, "whole.jpg", Solid(40, 40, {1, 2, 3}));
  const std::vector<uint8_t> bmp = folder.Read("whole.bmp");
  const std::vector<uint8_t> jpg = folder.Read("whole.jpg");
  struct Row {
    const char* what;
    const char* file;
    std::vector<uint8_t> bytes;
  };
  const Row rows[] = {
      {"bitmap cut in its pixels", "cut.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + bmp.size() / 2)},
      {"bitmap cut in its header", "head.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 20)},
      {"empty bitmap", "empty.bmp", {}},
      {"jpeg cut in half", "cut.jpg", std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() / 2)},
      {"jpeg header with noise after it", "noise.jpg",
       [&] {
         std::vector<uint8_t> b(jpg.begin(), jpg.begin() + 4);
         b.resize(600, 0x5A);
         return b;
       }()},
      {"text called jpeg", "text.jpg", {'h', 'e', 'l', 'l', 'o'}},
      {"picture of an unknown kind", "picture.png", bmp},
  };
  for (const Row& row : rows) {
    folder.Write(row.file, row.bytes);
    EXPECT_THROW(platform::LoadPicture(folder.Root() / row.file), platform::LoadError) << row.what;
  }
}

TEST(ImageIoTest, JpegClaimingAHugeSizeIsRefusedBeforeDecoding) {
  TempFolder folder;
  std::vector<uint8_t> jpg = platform::EncodeJpeg(Solid(8, 8, {9, 9, 9}), 90);
  // The baseline frame header (FF C0) holds height and width as big-endian 16-bit numbers.
  for (size_t i = 0; i + 8 < jpg.size(); ++i) {
    if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
      jpg[i + 5] = 0xFF;
      jpg[i + 6] = 0xF0;
      jpg[i + 7] = 0xFF;
      jpg[i + 8] = 0xF0;
      break;
    }
  }
  EXPECT_THROW(platform::DecodeJpeg(jpg), platform::LoadError);
}

}  // namespace
