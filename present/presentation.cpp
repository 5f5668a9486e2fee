#include "present/presentation.h"

#include <array>
#include <exception>
#include <string>

#include "game/rules.h"
#include "game/wrap.h"
#include "platform/image_io.h"
#include "present/catalogue_lookup.h"
#include "present/texts.h"
#include "present/worded_pictures.h"

namespace present {
namespace {

using game::wrap::Add;
using game::wrap::Sub;

constexpr platform::Rgb kBlack{0, 0, 0};
constexpr platform::Rgb kWhite{255, 255, 255};
constexpr platform::Rgb kBlue{0, 0, 255};

// The em of the status font: 8 points at 96 pixels per inch.
constexpr int kFontPixels = 11;

// The menu picture's lettering: its title gold, its items' white, its subtitle's pale blue, the
// near-black of its shadows and the night blue of the glass behind its items. The glass here is
// much darker than the picture's: rows of small text lie on it, and the menu's own words
// beneath must not read through them.
constexpr platform::Rgb kTitleGold{246, 220, 120};
constexpr platform::Rgb kItemWhite{236, 240, 250};
constexpr platform::Rgb kPaleBlue{200, 214, 240};
constexpr platform::Rgb kShadow{8, 8, 24};
constexpr platform::Rgb kGlass{6, 10, 28};
constexpr int32_t kGlassWeight = 240;
// Ems of the title, the rows and the small lines: large enough to read in a window at 1x.
constexpr std::array<int, 3> kLetteringPixels = {26, 15, 12};

struct PictureFile {
  const char* file;  // in the data folder, or in the level folder when perLevel
  bool perLevel;
  const char* name;  // nullptr: the entry stays unnamed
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

// The names the drawing steps look pictures up by, resolved once for each catalogue load. A
// missing one fails at its draw with the text of a lookup by the same name.
enum Named : uint8_t {
  kSun,
  kCloud,
  kArrow,
  kCrow,
  kLevelSign,
  kGift,
  kGiftEmpty,
  kFinish,
  kClock,
  kHealthSmall,
  kBlood,
  kMenu,
  kLens,
  kHealth,
  kGameOver,
  kNamedCount
};
constexpr std::array<const char*, kNamedCount> kNamedPictures{
    "slunko", "mrak",        "arrow", "Ptak", "level", "darek",  "DarekEmpty", "finis",
    "hodiny", "zdraviSmall", "Krev",  "menu", "lens",  "health", "gameover"};
constexpr int kPlatformEntry = 10;
constexpr int kFirstFlakeEntry = 16;

// The rows of the table whose pictures carry words, for the language's own files.
const std::vector<LanguagePictures::Source>& WordedSources() {
  static const std::vector<LanguagePictures::Source> sources = [] {
    std::vector<LanguagePictures::Source> rows;
    for (const PictureFile& row : kPictures) {
      if (IsWordedPicture(row.file)) {
        rows.push_back({row.file, row.name, row.key});
      }
    }
    return rows;
  }();
  return sources;
}

struct SoundFile {
  const char* file;  // in the data folder's sounds/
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

// The table row whose name a lookup asks for, letter case aside.
template <typename Row, size_t N>
std::optional<size_t> RowNamed(const std::array<Row, N>& table, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i].name != nullptr && platform::EqualsIgnoreCase(table[i].name, name)) {
      return i;
    }
  }
  return std::nullopt;
}

template <typename Row, size_t N>
std::optional<size_t> RowAt(const std::array<Row, N>& /*table*/, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= N) {
    return std::nullopt;
  }
  return static_cast<size_t>(index);
}

// Whether a lookup that found nothing raises its error: always for what the table lacks, once for
// each table row.
bool FirstMiss(std::set<size_t>& missed, std::optional<size_t> row) {
  return !row || missed.insert(*row).second;
}

// An entry of either catalogue by name or by index, as Presentation's lookups promise.
template <typename Catalogue, typename Row, size_t N>
auto* EntryNamedOnce(const Catalogue& catalogue, const std::array<Row, N>& table,
                     std::set<size_t>& missed, std::string_view name, const char* kind) {
  auto* entry = catalogue.FindOrNull(name);
  if (entry == nullptr && FirstMiss(missed, RowNamed(table, name))) {
    ThrowNotFound(kind, name);
  }
  return entry;
}

template <typename Catalogue, typename Row, size_t N>
auto EntryAtOnce(const Catalogue& catalogue, const std::array<Row, N>& table,
                 std::set<size_t>& missed, int32_t index) -> decltype(&catalogue.At(index)) {
  if (index >= 0 && index < catalogue.Count()) {
    return &catalogue.At(index);
  }
  if (FirstMiss(missed, RowAt(table, index))) {
    ThrowIndexOutOfBounds(index);
  }
  return nullptr;
}

constexpr game::TRect kSummaryBox{220, 190, 420, 290};
constexpr game::TRect kHealthBox{519, 19, 621, 41};

// Level folders level0 .. level5; the last level repeats.
constexpr int kLevelFolders = 6;

std::filesystem::path LevelFolder(int level) { return "level" + std::to_string(level); }

}  // namespace

std::vector<std::filesystem::path> CatalogueFiles() {
  std::vector<std::filesystem::path> paths;
  for (const PictureFile& row : kPictures) {
    if (!row.perLevel) {
      paths.emplace_back(row.file);
    }
  }
  for (int level = 0; level < kLevelFolders; ++level) {
    for (const PictureFile& row : kPictures) {
      if (row.perLevel) {
        paths.push_back(LevelFolder(level) / row.file);
      }
    }
  }
  for (const SoundFile& sound : kSounds) {
    paths.push_back(std::filesystem::path("sounds") / sound.file);
  }
  return paths;
}

Presentation::Presentation(game::Dialogs& dialogs, PresentationOptions options)
    : dialogs_(dialogs), data_(std::move(options.data)) {
  if (options.openAudio) {
    device_.Open();
  }
  back_ = platform::Surface::Create(game::kScreenWidth, game::kScreenHeight, options.bits);
  SetLanguage(options.language);
}

platform::Font* Presentation::TextFont() {
  if (!fontTried_) {
    fontTried_ = true;
    try {
      font_ = std::make_unique<platform::Font>(platform::Font::OpenSansSerif(kFontPixels));
    } catch (const platform::LoadError&) {
      font_.reset();
    }
  }
  return font_.get();
}

platform::Font* Presentation::LetteringFont(Lettering style) {
  const size_t i = style == Lettering::Title ? 0 : style == Lettering::Small ? 2 : 1;
  if (!letteringTried_[i]) {
    letteringTried_[i] = true;
    try {
      lettering_[i] = std::make_unique<platform::Font>(
          style == Lettering::Small ? platform::Font::OpenSansSerif(kLetteringPixels[i])
                                    : platform::Font::OpenSansSerifBold(kLetteringPixels[i]));
    } catch (const platform::LoadError&) {
      lettering_[i].reset();
    }
  }
  return lettering_[i].get();
}

void Presentation::SetLanguage(Language language) {
  language_ = language;
  languagePictures_.Load(data_, language, WordedSources(), back_);
}

Presentation::~Presentation() = default;

void Presentation::StartSurface(int bits, game::GameState& state) {
  back_ = platform::Surface::Create(game::kScreenWidth, game::kScreenHeight, bits);
  pictures_.RebuildFrames(back_);
  languagePictures_.RebuildFrames(back_);
  DXDraw1Initialize(state);
}

void Presentation::LOADFILES(uint8_t level) {
  const std::filesystem::path& files = data_;
  const std::filesystem::path levelFolder = files / LevelFolder(level);
  std::filesystem::path file;
  PictureFiles& store = pictures_.Files();
  store.BeginLoad();
  try {
    for (size_t i = 0; i < kPictures.size(); ++i) {
      const PictureFile& row = kPictures[i];
      PictureEntry& entry = pictures_.Add();
      file = (row.perLevel ? levelFolder : files) / row.file;
      entry.Picture = store.Load(file);
      // Named only once its file has been read: an entry whose file failed stays unnamed.
      if (row.name != nullptr) {
        entry.Name = row.name;
      }
      entry.TransparentColor = row.key;
      entry.PatternWidth = row.patternWidth;
      entry.SystemMemory = (i == kLensEntry);
    }
  } catch (const std::exception&) {
    ReportLoadFailure(file, kPictureMessage);
  }
  store.EndLoad();
  languagePictures_.Load(data_, language_, WordedSources(), back_);

  try {
    const std::filesystem::path folder = files / "sounds";
    for (size_t i = 0; i < kSounds.size(); ++i) {
      const int32_t index = static_cast<int32_t>(i);
      SoundEntry& entry = index < sounds_.Count() ? sounds_.At(index) : sounds_.Add();
      file = folder / kSounds[i].file;
      entry.Wave = device_.Load(file);
      entry.Name = kSounds[i].name;
      if (i == 0) {
        entry.Volume = 10;
      }
    }
    sounds_.Refresh();
  } catch (const std::exception&) {
    ReportLoadFailure(file, kSoundMessage);
  }
}

void Presentation::ReportLoadFailure(const std::filesystem::path& file, std::string_view message) {
  if (failedFilesShown_.insert(file).second) {
    dialogs_.ShowInformation(message);
  }
}

const PictureEntry* Presentation::PictureNamed(std::string_view name) {
  return EntryNamedOnce(pictures_, kPictures, picturesMissed_, name, "Image");
}

const PictureEntry* Presentation::PictureAt(int32_t index) {
  return EntryAtOnce(pictures_, kPictures, picturesMissed_, index);
}

const SoundEntry* Presentation::SoundNamed(std::string_view name) {
  return EntryNamedOnce(sounds_, kSounds, soundsMissed_, name, "Wave");
}

const SoundEntry* Presentation::SoundAt(int32_t index) {
  return EntryAtOnce(sounds_, kSounds, soundsMissed_, index);
}

void Presentation::ReloadCatalogue(uint8_t level) {
  pictures_.Clear();
  LOADFILES(level);
  pictures_.RebuildFrames(back_);
}

void Presentation::MakeBackdrop(game::GameState& state) {
  const PictureEntry* source = PictureNamed("vrstva2");
  platform::Surface copy;
  if (source == nullptr) {
    // Nothing to copy from: the backdrop stays empty.
  } else if (source->pixels.SameFormat(back_)) {
    copy = source->pixels.Share();  // never drawn on: the catalogue's copy serves
  } else if (!source->Picture.Empty()) {
    copy = source->Picture.ConvertedLike(back_);
  }
  backdrop_ = std::move(copy);
  backdropKey_.reset();
  if (const uint32_t black = backdrop_.MapRgb(kBlack); backdrop_.HasPixel(black)) {
    backdropKey_ = black;
  }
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
  const PictureEntry* entry = PictureNamed(name);
  return entry != nullptr ? PictureCatalogue::FrameSizeOf(*entry) : game::FrameSize{0, 0};
}

void Presentation::Play(std::string_view name, bool wait) { Played(SoundNamed(name), wait); }

void Presentation::PlayIndex(int32_t index, bool wait) { Played(SoundAt(index), wait); }

void Presentation::Played(const SoundEntry* entry, bool wait) {
  if (entry == nullptr || !entry->ready) {
    return;
  }
  if (onPlay_) {
    onPlay_(entry->Name);
  }
  sounds_.Play(*entry, wait);
}

void Presentation::TextOut(int32_t x, int32_t y, std::string_view text) {
  if (platform::Font* font = TextFont()) {
    font->Draw(back_, x, y, text, kBlack, kWhite);
  }
}

void Presentation::Box(const game::TRect& r) {
  if (r.left >= r.right || r.top >= r.bottom) {
    return;
  }
  back_.FillRect({r.left, r.top, r.right, r.bottom}, kBlack);
  back_.FillRect({Add(r.left, 1), Add(r.top, 1), Sub(r.right, 1), Sub(r.bottom, 1)}, kWhite);
}

void Presentation::Shade(const game::TRect& rect) {
  platform::ShadeRect(back_, rect, kGlass, kGlassWeight);
}

void Presentation::Letter(int32_t x, int32_t y, std::string_view text, Lettering style) {
  platform::Font* font = LetteringFont(style);
  if (font == nullptr) {
    return;
  }
  platform::Rgb ink = kItemWhite;
  switch (style) {
    case Lettering::Title:
    case Lettering::Chosen:
      ink = kTitleGold;
      break;
    case Lettering::Value:
    case Lettering::Small:
      ink = kPaleBlue;
      break;
    case Lettering::Item:
      break;
  }
  const int32_t drop = style == Lettering::Title ? 2 : 1;
  font->DrawOver(back_, Add(x, drop), Add(y, drop), text, kShadow);
  font->DrawOver(back_, x, y, text, ink);
}

platform::TextExtent Presentation::LetteringSize(std::string_view text, Lettering style) {
  const platform::Font* font = LetteringFont(style);
  return font != nullptr ? font->Measure(text) : platform::TextExtent{0, 0};
}

void Presentation::DrawGift(int32_t x, int32_t y) { Draw(kGift, x, y, 0); }

const PictureEntry* Presentation::Picture(uint8_t named) {
  static_assert(kNamedCount == kNamedSlots);
  if (namedFor_ != pictures_.Generation() || namedLanguageFor_ != languagePictures_.Generation()) {
    for (size_t i = 0; i < kNamedCount; ++i) {
      named_[i] = languagePictures_.FindOrNull(kNamedPictures[i]);
      if (named_[i] == nullptr) {
        named_[i] = pictures_.FindOrNull(kNamedPictures[i]);
      }
    }
    namedFor_ = pictures_.Generation();
    namedLanguageFor_ = languagePictures_.Generation();
  }
  // A name the load left without an entry goes the slow way, which reports it once.
  const PictureEntry* entry = named_[named];
  return entry != nullptr ? entry : PictureNamed(kNamedPictures[named]);
}

void Presentation::Draw(uint8_t named, int32_t x, int32_t y, int32_t frame) {
  if (const PictureEntry* entry = Picture(named)) {
    PictureCatalogue::Draw(back_, *entry, x, y, frame);
  }
}

void Presentation::Stretch(const PictureEntry* entry, const game::TRect& rect) {
  if (entry != nullptr) {
    PictureCatalogue::StretchDraw(back_, *entry, rect, 0);
  }
}

void Presentation::DrawSky(const game::GameState& s) {
  // Every game frame's picture starts here.
  statusCells_ = {};
  if (s.BackdropSurface != 0 && s.BackdropSurface == backdropHandle_) {
    platform::CopyKeyed(back_, game::wrap::Neg(s.BackdropX), 0, backdrop_,
                        {0, 0, backdrop_.Width(), backdrop_.Height()}, backdropKey_);
  }
  Draw(kSun, 0, 0, 0);
  Draw(kCloud, s.CloudX, 50, 1);
  Draw(kCloud, 500, 45, 0);
  Draw(kCloud, 55, 80, s.BlinkPhase);
  Draw(kCloud, 234, 100, 0);
}

void Presentation::DrawFinishArrow(const game::GameState& s) {
  Draw(kArrow, Sub(2725, s.ScrollX), 410, s.BlinkPhase);
}

void Presentation::DrawPlatforms(const game::GameState& s) {
  const PictureEntry* platform = PictureAt(kPlatformEntry);
  const PictureEntry* gift = nullptr;  // looked up when the first gift is drawn
  bool giftLookedUp = false;
  for (int i = 0; i < game::kPlatformSlots; ++i) {
    Stretch(platform, s.PlatformRects[static_cast<size_t>(i)]);
    if (s.GiftPresent[static_cast<size_t>(i)]) {
      if (!giftLookedUp) {
        gift = Picture(kGift);
        giftLookedUp = true;
      }
      Stretch(gift, s.GiftRects[static_cast<size_t>(i)]);
    }
  }
  Stretch(platform, s.StartPad);
  Stretch(platform, s.FinishPad);
}

void Presentation::DrawBird(const game::GameState& s, int bird) {
  if (bird < 0 || bird >= game::kBirdSlots) {
    return;
  }
  const game::TPoint& at = s.Birds[static_cast<size_t>(bird)];
  Draw(kCrow, Sub(at.x, s.ScrollX), at.y, s.BlinkPhase);
}

void Presentation::DrawPlayer(const game::GameState& s) {
  if (const PictureEntry* entry = PictureNamed(s.PlayerSprite)) {
    PictureCatalogue::Draw(back_, *entry, s.PlayerX, s.PlayerY, s.PlayerFrame);
  }
}

void Presentation::DrawLevelStrip(const game::GameState& s) {
  Draw(kLevelSign, Sub(10, s.ScrollX), 410, 0);
}

void Presentation::StatusText(StatusCell cell, int32_t x, int32_t y, std::string_view text) {
  std::optional<platform::PixelRect>& last = statusCells_[cell];
  if (last) {
    back_.FillRect(*last, kWhite);
  }
  TextOut(x, y, text);
  if (platform::Font* font = TextFont()) {
    const platform::TextExtent size = font->Measure(text);
    last = platform::PixelRect{x, y, Add(x, size.width), Add(y, size.height)};
  }
}

void Presentation::KresliStatus(const game::GameState& s, int32_t frameRate) {
  StatusText(kFpsCell, 10, 200, FpsText(language_, frameRate));
  StatusText(kWelcomeCell, Sub(5, s.ScrollX), 400, WelcomeText(language_, s.LevelCounter));
  StatusText(kHealthCell, 542, 45, HealthText(language_, s.Health));
  StatusText(kScoreCell, 542, 60, ScoreText(language_, s.Score));
  Box(kHealthBox);
  StatusText(kAmmoCell, 455, 45, std::to_string(s.Ammo));
}

void Presentation::DrawHealthBar(const game::GameState& s) {
  Stretch(Picture(kHealth), s.HealthBar);
}

void Presentation::DrawSummary(const game::GameState& s) {
  Box(kSummaryBox);
  TextOut(300, 210, SummaryGiftsLine(language_, s.Score));
  TextOut(300, 230, SummarySecondsLine(language_, s.FrameCount));
  TextOut(300, 250, SummaryHealthLine(language_, s.Health));
  Draw(kFinish, 220, 112, 0);
  Draw(kGift, 270, 205, 0);
  Draw(kClock, 270, 225, 0);
  Draw(kHealthSmall, 270, 245, 0);
}

void Presentation::DrawGameOver(const game::GameState& s) {
  Stretch(Picture(kGameOver), s.ScreenRect);
}

void Presentation::DrawShot(const game::GameState& s) { Draw(kGift, s.ShotX, s.ShotY, 0); }

void Presentation::kreslinaboje(const game::GameState& s) {
  const PictureEntry* empty = Picture(kGiftEmpty);
  if (empty != nullptr) {
    for (int slot = 0; slot < game::kAmmoSlots; ++slot) {
      PictureCatalogue::Draw(back_, *empty, game::AmmoSlotX(s, slot), 19, 0);
    }
  }
  const int gifts = game::AmmoGiftsShown(s.Ammo);
  if (gifts > 0) {
    // Looked up only when a gift shows: with no ammunition a missing gift picture stays unasked.
    if (const PictureEntry* gift = Picture(kGift)) {
      for (int slot = 0; slot < gifts; ++slot) {
        PictureCatalogue::Draw(back_, *gift, game::AmmoSlotX(s, slot), 19, 0);
      }
    }
  }
}

void Presentation::DrawBlood(const game::GameState& s, int32_t worldX, int32_t y) {
  Draw(kBlood, Sub(worldX, s.ScrollX), y, s.BloodFrame);
}

void Presentation::ClearToBlack() { back_.Fill(kBlack); }

void Presentation::DrawMenuPicture() { Draw(kMenu, 0, 0, 0); }

void Presentation::DrawFlake(const game::GameState& s, int flake) {
  if (flake < 0 || flake >= game::kFlakeSlots) {
    return;
  }
  const size_t i = static_cast<size_t>(flake);
  if (const PictureEntry* picture = PictureAt(Add(kFirstFlakeEntry, s.FlakeKind[i]))) {
    PictureCatalogue::Draw(back_, *picture, s.Flakes[i].x, s.Flakes[i].y, 0);
  }
}

void Presentation::XdrawLens(game::TPoint pointer) {
  const game::TRect square{Sub(pointer.x, 75), Sub(pointer.y, 75), Add(pointer.x, 75),
                           Add(pointer.y, 75)};
  if (const PictureEntry* lens = Picture(kLens)) {
    PictureCatalogue::DrawAdd(back_, *lens, square, 0, 250);
  }
}

void Presentation::DrawMenuCursor(const game::GameState& s) { Draw(kGift, 170, s.MenuCursorY, 0); }

void Presentation::ShowNotice(Notice notice) {
  notice_ = notice;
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
  const std::string_view text = NoticeText(language_, notice_);
  const platform::Font* font = TextFont();
  const platform::TextExtent size =
      font != nullptr ? font->Measure(text) : platform::TextExtent{0, 0};
  const int32_t left = (game::kScreenWidth - size.width) / 2;
  Box({left - kPad, kTop, left + size.width + kPad, kTop + size.height + 2 * kPad});
  TextOut(left, kTop + kPad, text);
}

void Presentation::ShowHint(std::string_view text) {
  hint_ = text;
  hintFrames_ = text.empty() ? 0 : kHintFrames;
}

void Presentation::DrawHint() {
  if (hintFrames_ <= 0) {
    return;
  }
  --hintFrames_;
  // Above the bottom edge, where the status display never writes.
  constexpr int32_t kBottom = game::kScreenHeight - 8;
  constexpr int32_t kPad = 6;
  const platform::Font* font = TextFont();
  const platform::TextExtent size =
      font != nullptr ? font->Measure(hint_) : platform::TextExtent{0, 0};
  const int32_t left = (game::kScreenWidth - size.width) / 2;
  const int32_t top = kBottom - size.height - 2 * kPad;
  Box({left - kPad, top, left + size.width + kPad, kBottom});
  TextOut(left, top + kPad, hint_);
}

void Presentation::Present() {
  DrawHint();
  DrawNotice();
  if (sink_) {
    sink_(back_);
  }
}

}  // namespace present
