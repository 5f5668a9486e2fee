/*
 * Tests reading and writing of BMP and JPEG pictures, partly as round trips through files and
 * partly on bytes damaged or built by hand. LoadPicture goes by the file's name to choose a
 * decoder, while DecodeBmp and DecodeJpeg take the bytes directly. Bad input must end in a
 * LoadError, and sizes a header merely claims must be refused before memory is taken for them.
 * BmpWithHeader makes the bitmaps whose headers lie.
 */
#include "platform/image_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/media_fixtures.h"

namespace {

using media_fixtures::Solid;
using media_fixtures::TempFolder;

TEST(ImageIoTest, BitmapsAndJpegsDecodeToTheirSizeAndColour) {
  TempFolder folder;
  media_fixtures::WritePicture(folder, "a.bmp", Solid(90, 20, {10, 120, 250}));
  media_fixtures::WritePicture(folder, "b.jpg", Solid(33, 17, {200, 40, 40}));
  // The file was written as "a.bmp", so this also shows that loading ignores letter case.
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
  // The three channel differences are added up: (203, 38, 44) would give 3 + 2 + 4 = 9 and pass.
  EXPECT_LE(std::abs(c.r - 200) + std::abs(c.g - 40) + std::abs(c.b - 40), 12)
      << "lossy, but close";
}

TEST(ImageIoTest, BitmapWriterKeepsEveryPixelInPlace) {
  // Three pixels a row: each row padded to four bytes in the file, and bottom-up.
  TempFolder folder;
  const platform::RgbImage image{3,
                                 2,
                                 {255, 0, 0, 0, 255, 0, 0, 0, 255,  //
                                  1, 2, 3, 250, 251, 252, 128, 64, 32}};
  platform::WriteBmp(image, folder.Root() / "p.bmp");
  platform::Surface back = platform::LoadPicture(folder.Root() / "p.bmp");
  ASSERT_EQ(back.Width(), 3);
  ASSERT_EQ(back.Height(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Pixels are stored top row first, three bytes each: x = 2, y = 1 gives (1 * 3 + 2) * 3 =
      // 15, where 128, 64, 32 begin. In the file each row of 9 bytes takes 12.
      const uint8_t* p = &image.pixels[static_cast<size_t>(y * 3 + x) * 3];
      EXPECT_EQ(back.ReadRgb(x, y), (platform::Rgb{p[0], p[1], p[2]})) << x << "," << y;
    }
  }
}

TEST(ImageIoTest, WritersRefuseWhatTheyCannotWrite) {
  TempFolder folder;
  const platform::RgbImage fine{1, 1, {1, 2, 3}};
  // No size at all, 11 bytes where 2 x 2 pixels need 12, and a negative width.
  const platform::RgbImage malformed[] = {{}, {2, 2, std::vector<uint8_t>(11)}, {-1, 1, {}}};
  for (const platform::RgbImage& image : malformed) {
    EXPECT_THROW(platform::WriteBmp(image, folder.Root() / "x.bmp"), platform::LoadError);
    EXPECT_THROW(platform::EncodeJpeg(image, 90), platform::LoadError);
  }
  // The image is good here; the writer does not create missing folders, so the path alone makes it
  // fail.
  EXPECT_THROW(platform::WriteBmp(fine, folder.Root() / "no" / "such" / "x.bmp"),
               platform::LoadError);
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
  // The last row holds a whole, valid bitmap and is refused for its ".png" name alone. The other
  // rows have a known extension and broken contents.
  const Row rows[] = {
      {"bitmap cut in its pixels", "cut.bmp",
       std::vector<uint8_t>(bmp.begin(), bmp.begin() + bmp.size() / 2)},
      {"bitmap cut in its header", "head.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 20)},
      {"empty bitmap", "empty.bmp", {}},
      {"jpeg cut in half", "cut.jpg",
       std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() / 2)},
      {"jpeg header with noise after it", "noise.jpg",
       [&] {
         // The first four bytes come from a real JPEG, so a look at the signature passes and the
         // failure has to come from the decoding.
         std::vector<uint8_t> b(600, 0x5A);
         std::copy(jpg.begin(), jpg.begin() + 4, b.begin());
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

// A bitmap with a 40-byte header saying what the arguments say, the palette and pixels zero,
// `size` bytes long in all.
std::vector<uint8_t> BmpWithHeader(int32_t width, int32_t height, uint16_t depth,
                                   uint32_t compression, size_t size,
                                   uint32_t pixelsAt = 54 + 1024) {
  // At least 54 bytes, so the header fields below stay inside the buffer even for a smaller size;
  // the last resize then cuts it to the length asked for.
  std::vector<uint8_t> b(std::max<size_t>(size, 54), 0);
  // Writes the lowest byte first, as BMP files do: 1078 (0x436) in four bytes becomes 36 04 00 00.
  auto put = [&b](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, static_cast<uint32_t>(size), 4);
  put(10, pixelsAt, 4);
  put(14, 40, 4);
  // A negative size becomes its two's complement bits, which a reader gets back as the same
  // negative number.
  put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, depth, 2);
  put(30, compression, 4);
  b.resize(size);
  return b;
}

TEST(ImageIoTest, BitmapHeadersAreCheckedBeforeSdlReadsThePixels) {
  struct Row {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the message; nullptr: the picture loads
  };
  // 14 bytes of file header, 40 of picture header and a palette of 256 colours at four bytes each:
  // 1078, the default place of the pixels.
  const size_t header = 54 + 1024;
  // Rows are padded to four bytes. At 1 bit, 5000 pixels take 625 bytes, padded to 628, so that
  // file is complete and only its pixel count is at fault. At 8 bits, 3 x 2 needs 2 * 4 = 8 bytes:
  // 4 + 3 is refused, 8 loads. At 24 bits, 1000 x 1000 needs 3,000,000 bytes and the file has
  // 4096. A negative height means rows stored top-down, so -2 loads although -10 as a width does
  // not.
  const Row rows[] = {
      {"8-bit 50000 x 50000 in a small file", BmpWithHeader(50000, 50000, 8, 0, 4096),
       "unusable picture size 50000 x 50000"},
      {"1-bit 5000 x 4000, whole, above the pixel limit",
       BmpWithHeader(5000, 4000, 1, 0, header + 4000 * 628), "unusable picture size 5000 x 4000"},
      {"zero width", BmpWithHeader(0, 10, 8, 0, 4096), "unusable picture size 0 x 10"},
      {"zero height", BmpWithHeader(10, 0, 8, 0, 4096), "unusable picture size 10 x 0"},
      {"negative width", BmpWithHeader(-10, 10, 8, 0, 4096), "unusable picture size -10 x 10"},
      {"the most negative height", BmpWithHeader(10, INT32_MIN, 8, 0, 4096),
       "unusable picture size"},
      {"bit depth 7", BmpWithHeader(10, 10, 7, 0, 4096), "unsupported depth 7"},
      {"bit depth 0", BmpWithHeader(10, 10, 0, 0, 4096), "unsupported depth 0"},
      {"RLE8 at 24 bits", BmpWithHeader(10, 10, 24, 1, 4096), "unsupported depth 24"},
      {"JPEG inside", BmpWithHeader(10, 10, 24, 4, 4096), "or compression 4"},
      {"pixels past the end", BmpWithHeader(10, 10, 8, 0, 2000, 5000), "pixel data outside"},
      {"pixels inside the header", BmpWithHeader(10, 10, 8, 0, 2000, 20), "pixel data outside"},
      {"24-bit rows longer than the file", BmpWithHeader(1000, 1000, 24, 0, header + 4096),
       "shorter than its pixels"},
      {"not a bitmap", std::vector<uint8_t>(100, 'x'), "not a Windows bitmap"},
      {"8-bit 3 x 2 without the last row's padding", BmpWithHeader(3, 2, 8, 0, header + 4 + 3),
       "shorter than its pixels"},
      {"8-bit 3 x 2", BmpWithHeader(3, 2, 8, 0, header + 8), nullptr},
      {"8-bit 3 x 2 top-down", BmpWithHeader(3, -2, 8, 0, header + 8), nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    try {
      platform::Surface picture = platform::DecodeBmp(row.bytes);
      // Reaching this line means the picture loaded, which is right only for rows without a
      // reason.
      EXPECT_EQ(row.reason, nullptr) << "loaded " << picture.Width() << " x " << picture.Height();
    } catch (const platform::LoadError& e) {
      // An ASSERT, not an EXPECT: searching a std::string for a null pointer is undefined, so the
      // test must stop before the next line.
      ASSERT_NE(row.reason, nullptr) << e.what();
      EXPECT_NE(std::string(e.what()).find(row.reason), std::string::npos) << e.what();
    }
  }
}

TEST(ImageIoTest, JpegClaimingAHugeSizeIsRefusedBeforeDecoding) {
  TempFolder folder;
  // A real JPEG is changed only in its size fields, so nothing else in it gives cause for refusal.
  std::vector<uint8_t> jpg =
      platform::EncodeJpeg(platform::ImageFromSurface(Solid(8, 8, {9, 9, 9}).Sdl()), 90);
  // The baseline frame header (FF C0) holds height and width as big-endian 16-bit numbers.
  for (size_t i = 0; i + 8 < jpg.size(); ++i) {
    // After the two marker bytes come a two-byte length and one byte of precision, so the height
    // is at i + 5 and the width at i + 7. Both become 0xFFF0 = 65520, about 4.3 billion pixels, or
    // nearly 13 GB at three bytes each.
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
