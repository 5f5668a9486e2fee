// The shipped data set: every picture, sound and layout in files/ decodes, has the sizes and
// frames the game cuts it into, keeps its key colour for the see-through parts only, and is what
// the generator writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "level/ini.h"
#include "present/presentation.h"
#include "present/worded_pictures.h"
#include "tests/tools/shipped_pictures.h"
#include "tools/datagen/art.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/layouts.h"

namespace {

namespace fs = std::filesystem;
using datagen::Canvas;
using datagen::Rgb;

using shipped::kFiles;
using shipped::LoadBmp;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FrameHasPixels(const Canvas& c, int x0, int w, Rgb key) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (!(c.At(x, y) == key)) {
        return true;
      }
    }
  }
  return false;
}

// Lowest row of a frame that holds a painted pixel, -1 for an empty frame.
int LowestRow(const Canvas& c, int x0, int w, Rgb key) {
  for (int y = c.height() - 1; y >= 0; --y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (!(c.At(x, y) == key)) {
        return y;
      }
    }
  }
  return -1;
}

struct PictureCase {
  const char* file;  // below files/; "*" stands for each level folder, a worded picture for its
                     // file in every language
  Rgb key;
  int frameWidth;  // 0: one frame, the whole picture
  int frames;
  int minHeight, maxHeight;
  int exactWidth;  // 0: any
};

const Rgb kWhite = datagen::kWhite;
const Rgb kBlue = datagen::kBlue;
const Rgb kBlack = datagen::kBlack;

// Every bitmap of the catalogue with its key colour and the frames the game cuts it into.
const PictureCase kBitmaps[] = {
    {"mrak.bmp", kWhite, 40, 2, 10, 40, 0},
    {"maincharprava.bmp", kBlue, 32, 8, 46, 48, 0},
    {"maincharleva.bmp", kBlue, 32, 8, 46, 48, 0},
    {"maincharprava2.bmp", kWhite, 32, 8, 46, 48, 0},
    {"maincharleva2.bmp", kWhite, 32, 8, 46, 48, 0},
    {"*/ptak.bmp", kWhite, 20, 2, 12, 24, 0},
    {"ptak2.bmp", kWhite, 20, 2, 12, 24, 0},
    {"lens.bmp", kBlack, 0, 1, 32, 256, 0},
    {"plos_small.bmp", kWhite, 0, 1, 8, 30, 0},
    {"*/plosina.bmp", kWhite, 0, 1, 10, 30, 0},
    {"gameover.bmp", kWhite, 0, 1, 120, 480, 0},
    {"*/level.bmp", kWhite, 0, 1, 20, 60, 0},
    {"health.bmp", kBlack, 0, 1, 4, 40, 0},
    {"darek.bmp", kBlue, 0, 1, 19, 19, 20},
    {"vlocka1.bmp", kBlack, 0, 1, 1, 12, 0},
    {"vlocka2.bmp", kBlack, 0, 1, 1, 12, 0},
    {"vlocka3.bmp", kBlack, 0, 1, 1, 12, 0},
    {"finis.bmp", kWhite, 0, 1, 40, 78, 0},
    {"Hodiny.bmp", kWhite, 0, 1, 10, 20, 0},
    {"zdravi.bmp", kWhite, 0, 1, 10, 20, 0},
    {"arrow.bmp", kWhite, 40, 2, 20, 35, 0},
    {"darekEmpty.bmp", kBlue, 0, 1, 19, 19, 20},
    {"krev.bmp", kWhite, 30, 8, 20, 40, 0},
    {"bonus.bmp", kBlue, 0, 1, 10, 30, 0},
};

std::vector<std::string> Expand(const std::string& file) {
  std::vector<std::string> out;
  if (present::IsWordedPicture(file)) {
    for (const present::LanguageInfo& language : present::kLanguages) {
      out.push_back(present::WordedPictureFile(file, language.language));
    }
    return out;
  }
  if (file[0] != '*') {
    return {file};
  }
  for (int level = 0; level < datagen::kLevels; ++level) {
    out.push_back("level" + std::to_string(level) + file.substr(1));
  }
  return out;
}

TEST(DataFiles, BitmapsDecodeWithTheirFramesAndKeyColour) {
  for (const PictureCase& row : kBitmaps) {
    for (const std::string& file : Expand(row.file)) {
      SCOPED_TRACE(file);
      Canvas c = LoadBmp(kFiles / file);
      ASSERT_GT(c.width(), 0);
      int frameWidth = row.frameWidth > 0 ? row.frameWidth : c.width();
      EXPECT_EQ(c.width() / frameWidth, row.frames) << "frames side by side";
      EXPECT_EQ(c.width() % frameWidth, 0) << "columns that belong to no frame";
      EXPECT_GE(c.height(), row.minHeight);
      EXPECT_LE(c.height(), row.maxHeight);
      if (row.exactWidth > 0) {
        EXPECT_EQ(c.width(), row.exactWidth);
      }
      for (int f = 0; f < row.frames; ++f) {
        EXPECT_TRUE(FrameHasPixels(c, f * frameWidth, frameWidth, row.key))
            << "frame " << f << " is empty";
      }
      // A colour that is not the key but turns into it at 16 bits a pixel would vanish in full
      // screen: a hole in the picture.
      for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
          Rgb p = c.At(x, y);
          ASSERT_FALSE(!(p == row.key) && datagen::SameIn565(p, row.key))
              << "pixel (" << x << ", " << y << ") is almost the key colour";
        }
      }
    }
  }
}

TEST(DataFiles, SpritesWithABackgroundShowTheKeyInTheirCorners) {
  // Pictures drawn over the scene: their surroundings must be left out, not painted.
  for (const char* picture :
       {"mrak.bmp", "maincharprava.bmp", "maincharleva.bmp", "ptak2.bmp", "darek.bmp",
        "darekEmpty.bmp", "arrow.bmp", "krev.bmp", "finis.bmp", "gameover.bmp", "Hodiny.bmp",
        "zdravi.bmp", "lens.bmp", "level0/ptak.bmp"}) {
    for (const std::string& file : Expand(picture)) {
      SCOPED_TRACE(file);
      Canvas c = LoadBmp(kFiles / file);
      ASSERT_GT(c.width(), 0);
      const PictureCase* row = nullptr;
      for (const PictureCase& r : kBitmaps) {
        for (const std::string& name : Expand(r.file)) {
          if (name == file) {
            row = &r;
          }
        }
      }
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(c.At(0, 0), row->key);
      EXPECT_EQ(c.At(c.width() - 1, 0), row->key);
    }
  }
}

TEST(DataFiles, PicturesWithWordsAreTheirLanguagesOwn) {
  // Each language's picture is painted with its own words: one that came out the same as another
  // language's would show that language's words.
  for (std::string_view picture : present::kWordedPictures) {
    const std::vector<std::string> files = Expand(std::string(picture));
    for (size_t a = 0; a < files.size(); ++a) {
      const std::string bytes = Bytes(kFiles / files[a]);
      ASSERT_FALSE(bytes.empty()) << files[a];
      for (size_t b = a + 1; b < files.size(); ++b) {
        EXPECT_NE(bytes, Bytes(kFiles / files[b])) << files[a] << " and " << files[b];
      }
    }
  }
}

TEST(DataFiles, PlayerStandsOnRowFortyFive) {
  // The standing test looks 45 rows below the player's top: the soles of every pose that stands
  // (standing, walking, crouching) must end there, or the child floats or sinks.
  for (const char* file : {"maincharprava.bmp", "maincharleva.bmp"}) {
    Canvas c = LoadBmp(kFiles / file);
    ASSERT_EQ(c.width(), 32 * 8);
    for (int frame : {0, 1, 2, 3, 7}) {
      EXPECT_EQ(LowestRow(c, frame * 32, 32, kBlue), 45) << file << " frame " << frame;
    }
  }
}

TEST(DataFiles, BloodSplashGrowsThenFades) {
  // Frames 1 to 7 are shown: the splash spreads out first and thins out at the end.
  Canvas c = LoadBmp(kFiles / "krev.bmp");
  ASSERT_EQ(c.width(), 30 * 8);
  auto count = [&c](int frame) {
    int n = 0;
    for (int y = 0; y < c.height(); ++y) {
      for (int x = frame * 30; x < frame * 30 + 30; ++x) {
        n += c.At(x, y) == kWhite ? 0 : 1;
      }
    }
    return n;
  };
  EXPECT_LT(count(1), count(3));
  EXPECT_GT(count(4), count(7));
  EXPECT_GT(count(7), 0);
}

TEST(DataFiles, JpegPicturesDecodeAtTheirSizes) {
  Canvas menu = datagen::ReadJpeg(kFiles / "menu.jpg");
  EXPECT_EQ(menu.width(), 640);
  EXPECT_EQ(menu.height(), 480);
  for (int level = 0; level < datagen::kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    fs::path dir = kFiles / ("level" + std::to_string(level));
    Canvas back = datagen::ReadJpeg(dir / "vrstva2.jpg");
    EXPECT_GE(back.width(), 1720) << "the backdrop shifts up to 1080 pixels under a 640 screen";
    EXPECT_EQ(back.height(), 480);
    Canvas sun = datagen::ReadJpeg(dir / "slunko.jpg");
    EXPECT_GT(sun.width(), 0);
    EXPECT_LE(sun.height(), 240) << "the sun stands in the sky, above the hills";
  }
}

TEST(DataFiles, NoBackdropPixelDecodesToBlack) {
  // The backdrop is drawn with black left out over a screen that nothing clears: a black pixel
  // would show whatever the previous frame left there. Checked at 24 bits and at 16.
  for (int level = 0; level < datagen::kLevels; ++level) {
    Canvas back = datagen::ReadJpeg(kFiles / ("level" + std::to_string(level)) / "vrstva2.jpg");
    for (int y = 0; y < back.height(); ++y) {
      for (int x = 0; x < back.width(); ++x) {
        ASSERT_NE(datagen::To565(back.At(x, y)), 0)
            << "level " << level << " pixel (" << x << ", " << y << ")";
      }
    }
  }
}

TEST(DataFiles, SunLeavesNoDarkFringe) {
  // Black is the sun's key: what decodes to black is left out, everything else is drawn. A pixel
  // that is dark but not black would be drawn as a dark speck over the sky, so each pixel must be
  // exactly black or at least as bright as the level's sky at that row.
  for (int level = 0; level < datagen::kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Canvas sun = datagen::ReadJpeg(kFiles / ("level" + std::to_string(level)) / "slunko.jpg");
    int drawn = 0;
    for (int y = 0; y < sun.height(); ++y) {
      Rgb sky = datagen::SkyAt(level, y);
      int skyLight = sky.r + sky.g + sky.b;
      for (int x = 0; x < sun.width(); ++x) {
        Rgb p = sun.At(x, y);
        if (p == kBlack) {
          continue;
        }
        ++drawn;
        ASSERT_GE(p.r + p.g + p.b, skyLight - 12) << "pixel (" << x << ", " << y << ")";
      }
    }
    EXPECT_GT(drawn, 100) << "the sun is there";
  }
}

TEST(DataFiles, SunGlowMeetsTheBackdropSkyWithoutASeam) {
  // The sun's drawn blocks carry the level's sky; whatever part of the backdrop scrolls beneath
  // them must be that same sky (stars aside), or their square edges show.
  for (int level = 0; level < datagen::kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    fs::path dir = kFiles / ("level" + std::to_string(level));
    Canvas sun = datagen::ReadJpeg(dir / "slunko.jpg");
    Canvas back = datagen::ReadJpeg(dir / "vrstva2.jpg");
    int lowest = -1;
    for (int y = 0; y < sun.height(); ++y) {
      for (int x = 0; x < sun.width(); ++x) {
        if (!(sun.At(x, y) == kBlack)) {
          lowest = y;
        }
      }
    }
    ASSERT_GE(lowest, 0);
    int checked = 0;
    int off = 0;
    for (int y = 0; y <= lowest; ++y) {
      Rgb sky = datagen::SkyAt(level, y);
      for (int x = 0; x < back.width(); ++x) {
        Rgb p = back.At(x, y);
        ++checked;
        off += (std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b) > 24) ? 1 : 0;
      }
    }
    EXPECT_LT(off * 100, checked * 3) << off << " of " << checked << " pixels are not plain sky";
  }
}

TEST(DataFiles, MenuLabelsStandInTheirMouseRectangles) {
  // The labels are light text on the darkened middle of the picture: each mouse rectangle holds
  // a good number of bright pixels.
  for (const present::LanguageInfo& language : present::kLanguages) {
    Canvas menu =
        datagen::ReadJpeg(kFiles / present::WordedPictureFile("menu.jpg", language.language));
    for (size_t i = 0; i < datagen::kMenuItems; ++i) {
      const datagen::MenuItem& item = datagen::MenuItems()[i];
      int bright = 0;
      for (int y = item.top; y < item.bottom; ++y) {
        for (int x = item.left; x < item.right; ++x) {
          Rgb p = menu.At(x, y);
          bright += (p.r + p.g + p.b > 330) ? 1 : 0;
        }
      }
      EXPECT_GT(bright, 150) << datagen::WordsIn(language.language).items[i];
    }
  }
}

struct WavInfo {
  bool ok = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;
};

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

WavInfo ReadWav(const fs::path& path) {
  WavInfo info;
  std::string b = Bytes(path);
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0 ||
      Le32(b, 4) != b.size() - 8) {
    return info;
  }
  size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= b.size()) {
    uint32_t size = Le32(b, at + 4);
    if (at + 8 + size > b.size()) {
      return info;
    }
    if (b.compare(at, 4, "fmt ") == 0 && size >= 16) {
      info.format = Le16(b, at + 8);
      info.channels = Le16(b, at + 10);
      info.rate = Le32(b, at + 12);
      info.bits = Le16(b, at + 22);
      haveFormat = true;
    } else if (b.compare(at, 4, "data") == 0 && haveFormat) {
      for (size_t i = 0; i + 1 < size; i += 2) {
        info.samples.push_back(static_cast<int16_t>(Le16(b, at + 8 + i)));
      }
      info.ok = true;
    }
    at += 8 + size + (size & 1);
  }
  return info;
}

TEST(DataFiles, SoundsAreShortCleanPcm) {
  for (const char* file : {"skok.wav", "au.wav", "die.wav", "dopad.wav", "darek.wav",
                           "vranaHigh.wav", "vranaLow.wav"}) {
    SCOPED_TRACE(file);
    WavInfo wav = ReadWav(kFiles / "sounds" / file);
    ASSERT_TRUE(wav.ok) << "RIFF/WAVE with fmt and data chunks whose sizes match the file";
    EXPECT_EQ(wav.format, 1) << "PCM";
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100);
    double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 1.5);
    int peak = 0;
    for (int16_t s : wav.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // Normalised: loud, but with headroom, so no sample sits at the rail.
    EXPECT_GT(peak, 26000);
    EXPECT_LT(peak, 31500);
    // Starts and ends quietly, so the mixer clicks neither in nor out.
    EXPECT_LT(std::abs(wav.samples.front()), 2000);
    EXPECT_LT(std::abs(wav.samples.back()), 2000);
  }
}

TEST(DataFiles, LayoutsReadBackThroughTheLevelReader) {
  for (int file = 0; file < 2; ++file) {
    SCOPED_TRACE("souradnice" + std::to_string(file));
    auto ini = level::IniFile::Load(kFiles / ("souradnice" + std::to_string(file) + ".ini"));
    ASSERT_TRUE(ini.has_value());
    auto slots = datagen::Layout(file);
    int platforms = 0;
    int swinging = 0;
    for (int i = 0; i < datagen::kSlots; ++i) {
      std::string index = std::to_string(i);
      datagen::Span read{level::ReadInteger(*ini, "X", "x" + index, 0),
                         level::ReadInteger(*ini, "Y", "y" + index, 0),
                         level::ReadInteger(*ini, "X2", "x" + index, 0)};
      ASSERT_EQ(read, slots[i]) << "slot " << i;
      if (datagen::IsPlatform(read)) {
        ++platforms;
        swinging += i % 5 == 0 ? 1 : 0;
        // A platform stands inside the world, below the status display and above the bottom.
        EXPECT_GE(read.X, 0) << "slot " << i;
        EXPECT_LE(read.X2, 2800) << "slot " << i;
        EXPECT_GE(read.Y, 150) << "slot " << i;
        EXPECT_LE(read.Y, 465) << "slot " << i;
      } else {
        // An unused slot keeps its gift rectangle out of every screen.
        int32_t middle = read.X + (read.X2 - read.X) / 2;
        EXPECT_TRUE(middle + 10 <= 0 || read.Y + 3 <= 0) << "slot " << i;
      }
    }
    EXPECT_GE(platforms, 15);
    EXPECT_GE(swinging, 2) << "swinging ledges are part of every level";
  }
}

TEST(DataFiles, GeneratorWritesTheSameFilesEveryTimeAndTheShippedOnes) {
  fs::path base = fs::temp_directory_path() / ("scrollin_datagen_" + std::to_string(::getpid()));
  fs::remove_all(base);
  std::vector<std::string> first = datagen::WriteDataSet(base / "a");
  std::vector<std::string> second = datagen::WriteDataSet(base / "b");
  ASSERT_EQ(first, second);
  // What the game reads, each picture with words in every language, and the two layouts.
  std::vector<std::string> wanted = {"souradnice0.ini", "souradnice1.ini"};
  for (const fs::path& file : present::CatalogueFiles()) {
    for (const std::string& name : Expand(file.generic_string())) {
      wanted.push_back(name);
    }
  }
  std::vector<std::string> written = first;
  std::sort(wanted.begin(), wanted.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, wanted);
  for (const std::string& file : first) {
    std::string a = Bytes(base / "a" / file);
    ASSERT_FALSE(a.empty()) << file;
    EXPECT_EQ(a, Bytes(base / "b" / file)) << file << " differs between two runs";
    EXPECT_EQ(a, Bytes(kFiles / file))
        << file << " in files/ is not what the generator writes; run "
        << "the datagen_files target";
  }
  fs::remove_all(base);
}

}  // namespace
