#include "present/presentation.h"

#include <array>
#include <exception>
#include <string>

#include "game/wrap.h"
#include "platform/image_io.h"
#include "present/texts.h"

namespace present {
namespace {

using game::wrap::Add;
using game::wrap::Sub;

constexpr platform::Rgb kBlack{0, 0, 0};
constexpr platform::Rgb kWhite{255, 255, 255};
constexpr platform::Rgb kBlue{0, 0, 255};

// The em of the status font: 8 points at 96 pixels per inch.
constexpr int kFontPixels = 11;

struct PictureFile {
  const char* file;     // below "files/", or below the level folder when perLevel
  bool perLevel;
  const char* name;     // nullptr: the entry stays unnamed
  platform::Rgb key;
  int32_t patternWidth;
};

// In the order of adding: the game reaches some entries by index (10, 16 to 18), so every entry,
// drawn or not, must hold its place.
constexpr std::array<PictureFile, 27> kPictures{{
    {"mrak.bmp", false, "mrak", kWhite, 40},
    {"slunko.jpg", true, "slunko", kBlack, 0},
    {"maincharprava.bmp", false, "maincharprava", kBlue, 32},
    {"maincharleva.bmp", false, "maincharleva", kBlue, 32},
    {"maincharprava2.bmp", false, "maincharprava2", kWhite, 32},
    {"maincharleva2.bmp", false, "maincharleva2", kWhite, 32},
    {"ptak.bmp", true, "ptak", kWhite, 20},
    {"ptak2.bmp", false, "ptak2", kWhite, 20},
    {"lens.bmp", false, "lens", kBlack, 0},
    {"plos_small.bmp", false, "plos_small", kWhite, 0},
    {"plosina.bmp", true, "plos_middle", kWhite, 0},
    {"gameover.bmp", false, "gameover", kWhite, 0},
    {"vrstva2.jpg", true, "vrstva2", kWhite, 0},
    {"level.bmp", true, "level", kWhite, 0},
    {"health.bmp", false, "health", kBlack, 0},
    {"darek.bmp", false, "darek", kBlue, 0},
    {"vlocka1.bmp", false, nullptr, kBlack, 0},
    {"vlocka2.bmp", false, nullptr, kBlack, 0},
    {"vlocka3.bmp", false, nullptr, kBlack, 0},
    {"finis.bmp", false, "Finis", kWhite, 0},
    {"Hodiny.bmp", false, "Hodiny", kWhite, 0},
    {"zdravi.bmp", false, "zdraviSmall", kWhite, 0},
    {"menu.jpg", false, "menu", kBlack, 0},
    {"arrow.bmp", false, "arrow", kWhite, 40},
    {"darekEmpty.bmp", false, "darekEmpty", kBlue, 0},
    {"krev.bmp", false, "krev", kWhite, 30},
    {"bonus.bmp", false, "bonus", kBlue, 0},
}};
constexpr int kLensEntry = 8;
constexpr int kPlatformEntry = 10;
constexpr int kFirstFlakeEntry = 16;

struct SoundFile {
  const char* file;  // below "files/sounds/"
  const char* name;
};
constexpr std::array<SoundFile, 7> kSounds{{
    {"skok.wav", "skok"},
    {"au.wav", "au"},
    {"die.wav", "die"},
    {"dopad.wav", "dopad"},
    {"darek.wav", "darek_sebran"},
    {"vranaHigh.wav", "vranaHigh"},
    {"vranaLow.wav", "vranaLow"},
}};

constexpr std::string_view kPictureMessage =
    "V adresáři files chybí nebo jsou poškozeny soubory obrázků (*.bmp). Prosím, stáhněte si z "
    "domovské stránky výrobce správné soubory.";
constexpr std::string_view kSoundMessage =
    "V adresáři files/sounds chybí nebo jsou poškozeny soubory zvuků (*.wav). Prosím, stáhněte si "
    "z domovské stránky výrobce správné soubory.";

constexpr game::TRect kSummaryBox{220, 190, 420, 290};
constexpr game::TRect kHealthBox{519, 19, 621, 41};

}  // namespace

Presentation::Presentation(game::Dialogs& dialogs, PresentationOptions options)
    : dialogs_(dialogs), root_(std::move(options.root)) {
  if (options.openAudio) {
    device_.Open();
  }
  back_ = platform::Surface::Create(game::kScreenWidth, game::kScreenHeight, options.bits);
  try {
    font_ = std::make_unique<platform::Font>(platform::Font::OpenSansSerif(kFontPixels));
  } catch (const platform::LoadError&) {
    font_.reset();
  }
}

Presentation::~Presentation() = default;

void Presentation::StartSurface(int bits, game::GameState& state) {
  back_ = platform::Surface::Create(game::kScreenWidth, game::kScreenHeight, bits);
  pictures_.RebuildFrames(back_);
  DXDraw1Initialize(state);
}

void Presentation::LOADFILES(uint8_t level) {
  const std::filesystem::path files = root_ / "files";
  const std::filesystem::path levelFolder = files / ("level" + std::to_string(level));
  try {
    for (size_t i = 0; i < kPictures.size(); ++i) {
      const PictureFile& row = kPictures[i];
      PictureEntry& entry = pictures_.Add();
      entry.Picture = platform::LoadPicture((row.perLevel ? levelFolder : files) / row.file);
      // Named only once its file has been read: an entry whose file failed stays unnamed.
      if (row.name != nullptr) {
        entry.Name = row.name;
      }
      entry.TransparentColor = row.key;
      entry.PatternWidth = row.patternWidth;
      entry.SystemMemory = (i == kLensEntry);
    }
  } catch (const std::exception&) {
    dialogs_.ShowInformation(kPictureMessage);
  }

  try {
    const std::filesystem::path folder = files / "sounds";
    for (size_t i = 0; i < kSounds.size(); ++i) {
      const int32_t index = static_cast<int32_t>(i);
      SoundEntry& entry = index < sounds_.Count() ? sounds_.At(index) : sounds_.Add();
      entry.Wave = device_.Load(folder / kSounds[i].file);
      entry.Name = kSounds[i].name;
      if (i == 0) {
        entry.Volume = 10;
      }
    }
    sounds_.Refresh();
  } catch (const std::exception&) {
    dialogs_.ShowInformation(kSoundMessage);
  }
}

void Presentation::ReloadCatalogue(uint8_t level) {
  pictures_.Clear();
  LOADFILES(level);
  pictures_.RebuildFrames(back_);
}

void Presentation::MakeBackdrop(game::GameState& state) {
  const PictureEntry& source = pictures_.Find("vrstva2");
  platform::Surface copy;
  if (!source.Picture.Empty()) {
    copy = source.Picture.ConvertedLike(back_);
  }
  backdrop_ = std::move(copy);
  backdropHandle_ = backdrop_.Empty() ? 0 : ++lastHandle_;
  state.BackdropSurface = backdropHandle_;
}

void Presentation::CreatePozadi(game::GameState& state) {
  backdrop_ = platform::Surface();
  backdropHandle_ = 0;
  state.BackdropSurface = 0;
  MakeBackdrop(state);
}

void Presentation::DXDraw1Initialize(game::GameState& state) { MakeBackdrop(state); }

game::FrameSize Presentation::PictureFrameSize(std::string_view name) {
  return PictureCatalogue::FrameSizeOf(pictures_.Find(name));
}

void Presentation::Play(std::string_view name, bool wait) {
  const SoundEntry& entry = sounds_.Find(name);
  if (onPlay_) {
    onPlay_(entry.Name);
  }
  sounds_.Play(entry, wait);
}

void Presentation::PlayIndex(int32_t index, bool wait) {
  const SoundEntry& entry = sounds_.At(index);
  if (onPlay_) {
    onPlay_(entry.Name);
  }
  sounds_.Play(entry, wait);
}

void Presentation::TextOut(int32_t x, int32_t y, std::string_view text) {
  if (font_) {
    font_->Draw(back_, x, y, text, kBlack, kWhite);
  }
}

void Presentation::Box(const game::TRect& r) {
  if (r.left >= r.right || r.top >= r.bottom) {
    return;
  }
  back_.FillRect({r.left, r.top, r.right, r.bottom}, kBlack);
  back_.FillRect({Add(r.left, 1), Add(r.top, 1), Sub(r.right, 1), Sub(r.bottom, 1)}, kWhite);
}

void Presentation::Draw(std::string_view name, int32_t x, int32_t y, int32_t frame) {
  PictureCatalogue::Draw(back_, pictures_.Find(name), x, y, frame);
}

void Presentation::DrawSky(const game::GameState& s) {
  if (s.BackdropSurface != 0 && s.BackdropSurface == backdropHandle_) {
    platform::CopyKeyed(back_, game::wrap::Neg(s.BackdropX), 0, backdrop_,
                        {0, 0, backdrop_.Width(), backdrop_.Height()}, backdrop_.MapRgb(kBlack));
  }
  Draw("slunko", 0, 0, 0);
  Draw("mrak", s.CloudX, 50, 1);
  Draw("mrak", 500, 45, 0);
  Draw("mrak", 55, 80, s.BlinkPhase);
  Draw("mrak", 234, 100, 0);
}

void Presentation::DrawFinishArrow(const game::GameState& s) {
  Draw("arrow", Sub(2725, s.ScrollX), 410, s.BlinkPhase);
}

void Presentation::DrawPlatforms(const game::GameState& s) {
  const PictureEntry& platform = pictures_.At(kPlatformEntry);
  const PictureEntry* gift = nullptr;  // looked up when the first gift is drawn
  for (int i = 0; i < game::kPlatformSlots; ++i) {
    PictureCatalogue::StretchDraw(back_, platform, s.PlatformRects[static_cast<size_t>(i)], 0);
    if (s.GiftPresent[static_cast<size_t>(i)]) {
      if (gift == nullptr) {
        gift = &pictures_.Find("darek");
      }
      PictureCatalogue::StretchDraw(back_, *gift, s.GiftRects[static_cast<size_t>(i)], 0);
    }
  }
  PictureCatalogue::StretchDraw(back_, platform, s.StartPad, 0);
  PictureCatalogue::StretchDraw(back_, platform, s.FinishPad, 0);
}

void Presentation::DrawBird(const game::GameState& s, int bird) {
  if (bird < 0 || bird >= game::kBirdSlots) {
    return;
  }
  const game::TPoint& at = s.Birds[static_cast<size_t>(bird)];
  Draw("Ptak", Sub(at.x, s.ScrollX), at.y, s.BlinkPhase);
}

void Presentation::DrawPlayer(const game::GameState& s) {
  Draw(s.PlayerSprite, s.PlayerX, s.PlayerY, s.PlayerFrame);
}

void Presentation::DrawLevelStrip(const game::GameState& s) { Draw("level", Sub(10, s.ScrollX), 410, 0); }

void Presentation::KresliStatus(game::GameState& s, int32_t frameRate) {
  s.HealthBar = {520, 20, Add(520, s.Health), 40};
  TextOut(10, 200, FpsText(frameRate));
  TextOut(Sub(5, s.ScrollX), 400, WelcomeText(s.LevelCounter));
  TextOut(542, 45, HealthText(s.Health));
  TextOut(542, 60, ScoreText(s.Score));
  Box(kHealthBox);
  TextOut(455, 45, std::to_string(s.Ammo));
}

void Presentation::DrawHealthBar(const game::GameState& s) {
  PictureCatalogue::StretchDraw(back_, pictures_.Find("health"), s.HealthBar, 0);
}

void Presentation::DrawSummary(const game::GameState& s) {
  Box(kSummaryBox);
  TextOut(300, 210, SummaryGiftsLine(s.Score));
  TextOut(300, 230, SummarySecondsLine(s.FrameCount));
  TextOut(300, 250, SummaryHealthLine(s.Health));
  Draw("finis", 220, 112, 0);
  Draw("darek", 270, 205, 0);
  Draw("hodiny", 270, 225, 0);
  Draw("zdraviSmall", 270, 245, 0);
}

void Presentation::DrawGameOver(const game::GameState& s) {
  PictureCatalogue::StretchDraw(back_, pictures_.Find("gameover"), s.ScreenRect, 0);
}

void Presentation::DrawShot(const game::GameState& s) { Draw("darek", s.ShotX, s.ShotY, 0); }

void Presentation::kreslinaboje(game::GameState& s) {
  s.AmmoIconX = 420;
  const PictureEntry& empty = pictures_.Find("DarekEmpty");
  for (int slot = 0; slot < 7; ++slot) {
    PictureCatalogue::Draw(back_, empty, s.AmmoIconX, 19, 0);
    s.AmmoIconX = Add(s.AmmoIconX, 10);
  }
  s.AmmoIconX = 420;
  if (s.Ammo > 0) {
    const PictureEntry& gift = pictures_.Find("darek");
    // Every icon past the seventh lands on the last slot, so a large Ammo costs only time
    // until the row is full.
    for (int32_t i = 0; i < s.Ammo; ++i) {
      PictureCatalogue::Draw(back_, gift, s.AmmoIconX, 19, 0);
      if (s.AmmoIconX < 480) {
        s.AmmoIconX += 10;
      } else {
        break;
      }
    }
  }
  s.AmmoIconX = 420;
}

void Presentation::DrawBlood(const game::GameState& s, int32_t worldX, int32_t y) {
  Draw("Krev", Sub(worldX, s.ScrollX), y, s.BloodFrame);
}

void Presentation::ClearToBlack() { back_.Fill(kBlack); }

void Presentation::DrawMenuPicture() { Draw("menu", 0, 0, 0); }

void Presentation::Snih(game::GameState& s, game::Random& random) {
  s.SnowHead = Add(s.SnowHead, 1);
  if (s.SnowHead == 150) {
    s.SnowHead = 0;
  }
  // SnowHead comes only from here and start-up; a value outside the ring respawns nothing.
  if (s.SnowHead >= 0 && s.SnowHead < game::kFlakeSlots) {
    const size_t head = static_cast<size_t>(s.SnowHead);
    s.Flakes[head].x = random(back_.Width());
    s.Flakes[head].y = 0;
    s.FlakeSpeed[head] = Add(random(15), 2);
    s.FlakeKind[head] = random(3);
  }
  for (size_t i = 0; i < game::kFlakeSlots; ++i) {
    game::TPoint& flake = s.Flakes[i];
    flake.y = Add(flake.y, s.FlakeSpeed[i]);
    if (random(5) == 4) {
      flake.x = Sub(flake.x, 1);
    } else if (random(5) == 3) {
      flake.x = Add(flake.x, 1);
    }
    PictureCatalogue::Draw(back_, pictures_.At(Add(kFirstFlakeEntry, s.FlakeKind[i])), flake.x, flake.y, 0);
  }
}

void Presentation::XdrawLens(game::TPoint pointer) {
  const game::TRect square{Sub(pointer.x, 75), Sub(pointer.y, 75), Add(pointer.x, 75), Add(pointer.y, 75)};
  PictureCatalogue::DrawAdd(back_, pictures_.Find("lens"), square, 0, 250);
}

void Presentation::DrawMenuCursor(const game::GameState& s) { Draw("darek", 170, s.MenuCursorY, 0); }

void Presentation::ShowNotice(std::string_view text) {
  notice_ = text;
  noticeFrames_ = kNoticeFrames;
}

void Presentation::DrawNotice() {
  if (noticeFrames_ <= 0) {
    return;
  }
  --noticeFrames_;
  // Below the status display's lines and above the menu's first label.
  constexpr int32_t kTop = 100;
  constexpr int32_t kPad = 6;
  const platform::TextExtent size = font_ ? font_->Measure(notice_) : platform::TextExtent{0, 0};
  const int32_t left = (game::kScreenWidth - size.width) / 2;
  Box({left - kPad, kTop, left + size.width + kPad, kTop + size.height + 2 * kPad});
  TextOut(left, kTop + kPad, notice_);
}

void Presentation::Present() {
  DrawNotice();
  if (sink_) {
    sink_(back_);
  }
}

}  // namespace present
