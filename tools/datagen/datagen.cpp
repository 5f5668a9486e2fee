#include "tools/datagen/datagen.h"

#include <fstream>
#include <stdexcept>

#include "present/worded_pictures.h"
#include "tools/datagen/art.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/layouts.h"
#include "tools/datagen/sounds.h"

namespace datagen {

namespace {

// JPEG quality of the backdrop and menu, and of the sun, whose edges must stay exact.
constexpr int kPictureQuality = 90;
constexpr int kSunQuality = 95;

// The backdrop is drawn with black left out over an uncleared screen: no pixel of it may decode
// to black, in 24 bits or once reduced to 16.
void CheckBackdrop(const std::filesystem::path& path) {
  Canvas decoded = ReadJpeg(path);
  for (int y = 0; y < decoded.height(); ++y) {
    for (int x = 0; x < decoded.width(); ++x) {
      if (To565(decoded.At(x, y)) == 0) {
        throw std::runtime_error(path.string() + ": pixel (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ") decodes to black");
      }
    }
  }
}

// The sun is drawn with black left out: every pixel must decode either to exact black (left
// out) or to a colour that stays visible in 16 bits, so no dark rim shows around the light.
void CheckSun(const std::filesystem::path& path, const Canvas& painted) {
  Canvas decoded = ReadJpeg(path);
  for (int y = 0; y < decoded.height(); ++y) {
    for (int x = 0; x < decoded.width(); ++x) {
      bool keyed = painted.At(x, y) == kBlack;
      Rgb got = decoded.At(x, y);
      if (keyed ? !(got == kBlack) : To565(got) == 0) {
        throw std::runtime_error(path.string() + ": pixel (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ") breaks the black key");
      }
    }
  }
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

std::vector<std::string> WriteDataSet(const std::filesystem::path& folder) {
  std::vector<std::string> written;
  std::filesystem::create_directories(folder / "sounds");
  auto bmp = [&](const std::string& name, const Canvas& c) {
    WriteBmp(c, folder / name);
    written.push_back(name);
  };
  bmp("mrak.bmp", CloudSheet());
  bmp("maincharprava.bmp", PlayerSheet(false, kBlue));
  bmp("maincharleva.bmp", PlayerSheet(true, kBlue));
  bmp("maincharprava2.bmp", PlayerSheet(false, kWhite));
  bmp("maincharleva2.bmp", PlayerSheet(true, kWhite));
  bmp("ptak2.bmp", BirdSheet(-1));
  bmp("lens.bmp", Lens());
  bmp("plos_small.bmp", PlatformSmall());
  bmp("health.bmp", HealthBar());
  bmp("darek.bmp", Gift());
  bmp("vlocka1.bmp", Snowflake(0));
  bmp("vlocka2.bmp", Snowflake(1));
  bmp("vlocka3.bmp", Snowflake(2));
  bmp("Hodiny.bmp", Clock());
  bmp("zdravi.bmp", Heart());
  bmp("arrow.bmp", ArrowSheet());
  bmp("darekEmpty.bmp", GiftEmpty());
  bmp("krev.bmp", BloodSheet());
  bmp("bonus.bmp", Bonus());
  // The pictures that carry words, once in every language.
  for (const present::LanguageInfo& language : present::kLanguages) {
    const std::string menu = present::WordedPictureFile("menu.jpg", language.language);
    WriteJpeg(Menu(language.language), folder / menu, kPictureQuality);
    written.push_back(menu);
    bmp(present::WordedPictureFile("gameover.bmp", language.language), GameOver(language.language));
    bmp(present::WordedPictureFile("finis.bmp", language.language), Finis(language.language));
  }

  for (int level = 0; level < kLevels; ++level) {
    std::string dir = "level" + std::to_string(level);
    std::filesystem::create_directories(folder / dir);
    Canvas sun = Sun(level);
    WriteJpeg(sun, folder / dir / "slunko.jpg", kSunQuality);
    CheckSun(folder / dir / "slunko.jpg", sun);
    written.push_back(dir + "/slunko.jpg");
    bmp(dir + "/ptak.bmp", BirdSheet(level));
    bmp(dir + "/plosina.bmp", Platform(level));
    WriteJpeg(Backdrop(level), folder / dir / "vrstva2.jpg", kPictureQuality);
    CheckBackdrop(folder / dir / "vrstva2.jpg");
    written.push_back(dir + "/vrstva2.jpg");
    bmp(dir + "/level.bmp", LevelStrip(level));
  }

  for (const Sound& sound : AllSounds()) {
    WriteWav(sound, folder / "sounds" / sound.file);
    written.push_back("sounds/" + sound.file);
  }

  for (int file = 0; file < 2; ++file) {
    std::string name = "souradnice" + std::to_string(file) + ".ini";
    WriteText(folder / name, LayoutIni(file));
    written.push_back(name);
  }
  return written;
}

}  // namespace datagen
