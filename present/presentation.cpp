/*
 * Fills the picture and sound catalogues from the data folder, looks entries up for drawing and
 * playing, and makes the backdrop from one picture. ReloadCatalogue empties the picture catalogue,
 * loads it through LOADFILES and frames it for the back surface, whose format must therefore be
 * settled first. A file that fails ends its block of the load with a message at most, not an
 * exception. What is then missing shows up later in the lookups, which throw once for a table row
 * and return null after that.
 */
#include "present/presentation.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "present/catalogue_lookup.h"
#include "present/presentation_tables.h"
#include "present/worded_pictures.h"

// The presentation's catalogue: loading the game's files, the lookups that report a missing entry
// once, the backdrop and the sounds; the fonts and the language it draws in.
namespace present {
namespace {

// The rows of the table whose pictures carry words, for the language's own files.
const std::vector<LanguagePictures::Source>& WordedSources() {
  // Built at the first call. The rows hold views of the table's own text, not copies.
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

// The em of the status font: 8 points at 96 pixels per inch.
constexpr int kFontPixels = 11;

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

// The table is passed only so that its length N can be deduced.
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
  // A name or index outside the table has no row to remember, so it gives true every time. For row
  // 3, the first call inserts 3 and gives true, the second finds it and gives false.
  return !row || missed.insert(*row).second;
}

// An entry of either catalogue by name or by index, as Presentation's lookups promise.
template <typename Catalogue, typename Row, size_t N>
auto* EntryNamedOnce(const Catalogue& catalogue, const std::array<Row, N>& table,
                     std::set<size_t>& missed, std::string_view name, const char* kind) {
  // A hit leaves no mark, since FirstMiss is asked only when the entry is null. Lookups by name
  // and by index share one set, so a row reported by one is quiet in the other.
  auto* entry = catalogue.FindOrNull(name);
  if (entry == nullptr && FirstMiss(missed, RowNamed(table, name))) {
    ThrowNotFound(kind, name);
  }
  return entry;
}

template <typename Catalogue, typename Row, size_t N>
auto EntryAtOnce(const Catalogue& catalogue, const std::array<Row, N>& table,
                 std::set<size_t>& missed, int32_t index) -> decltype(&catalogue.At(index)) {
  // Tested here because At would throw at every call. An entry whose file failed is still within
  // Count, so by index it is returned, unnamed and empty, while by name it counts as missing.
  if (index >= 0 && index < catalogue.Count()) {
    return &catalogue.At(index);
  }
  if (FirstMiss(missed, RowAt(table, index))) {
    ThrowIndexOutOfBounds(index);
  }
  return nullptr;
}

// Level folders level0 .. level5; the last level repeats.
constexpr int kLevelFolders = 6;

std::filesystem::path LevelFolder(int level) { return "level" + std::to_string(level); }

}  // namespace

// Shared files come once, then the per-level files under each of the six folders, then the sounds:
// 20 shared and 5 per-level rows would give 20 + 6 * 5 = 50 picture paths.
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
  // Must come before SetLanguage, which frames the language's pictures in this surface's format.
  back_ = platform::Surface::Create(game::kScreenWidth, game::kScreenHeight, options.bits);
  SetLanguage(options.language);
}

platform::Font* Presentation::TextFont() {
  if (!fontTried_) {
    // Set before the attempt, so a font that cannot be opened is not searched for at every text.
    fontTried_ = true;
    try {
      font_ = std::make_unique<platform::Font>(platform::Font::OpenSansSerif(kFontPixels));
    } catch (const platform::LoadError&) {
      font_.reset();
    }
  }
  return font_.get();
}

void Presentation::SetLanguage(Language language) {
  // Kept because LOADFILES passes it on again at each load.
  language_ = language;
  languagePictures_.Load(data_, language, WordedSources(), back_);
}

Presentation::~Presentation() = default;

void Presentation::StartSurface(int bits, game::GameState& state) {
  // The new surface comes first because both rebuilds convert to its format, and the backdrop last
  // because it is taken from the rebuilt pictures.
  back_ = platform::Surface::Create(game::kScreenWidth, game::kScreenHeight, bits);
  pictures_.RebuildFrames(back_);
  languagePictures_.RebuildFrames(back_);
  DXDraw1Initialize(state);
}

// Pictures are appended, so the catalogue must be empty beforehand for an entry's index to equal
// its table row. The first picture that fails ends the picture block, but the sounds are still
// loaded.
void Presentation::LOADFILES(uint8_t level) {
  const std::filesystem::path& files = data_;
  const std::filesystem::path levelFolder = files / LevelFolder(level);
  // Declared outside the try blocks so that the handlers know which file was being read.
  std::filesystem::path file;
  PictureFiles& store = pictures_.Files();
  store.BeginLoad();
  try {
    for (size_t i = 0; i < kPictures.size(); ++i) {
      const PictureFile& row = kPictures[i];
      // Added before the read: if row 4 fails, Count is 5, with entries 0 to 3 complete, entry 4
      // unnamed and nothing for the later rows.
      PictureEntry& entry = pictures_.Add();
      file = (row.perLevel ? levelFolder : files) / row.file;
      entry.Picture = store.Load(file);
      // Named only once its file has been read: an entry whose file failed stays unnamed.
      if (row.name != nullptr) {
        entry.Name = row.name;
      }
      entry.TransparentColor = row.key;
      // Only the width comes from the table; the height stays 0, so the frames are as tall as the
      // picture and lie in one row.
      entry.PatternWidth = row.patternWidth;
      entry.SystemMemory = (i == kLensEntry);
    }
  } catch (const std::exception&) {
    ReportLoadFailure(file, game::Message::PicturesDamaged);
  }
  // Runs after a failure too; rows that were not reached are unmarked, so the store lets their
  // pictures go.
  store.EndLoad();
  languagePictures_.Load(data_, language_, WordedSources(), back_);

  try {
    const std::filesystem::path folder = files / "sounds";
    for (size_t i = 0; i < kSounds.size(); ++i) {
      const int32_t index = static_cast<int32_t>(i);
      // ReloadCatalogue does not clear the sounds, so from the second load on the existing entries
      // are filled again in place.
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
    ReportLoadFailure(file, game::Message::SoundsDamaged);
  }
}

void Presentation::ReportLoadFailure(const std::filesystem::path& file, game::Message message) {
  // The whole path is remembered, so a file of the same name in another level folder gets its own
  // message.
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
  // Ends every pointer to an entry of this catalogue; the changed generation tells holders to look
  // up again.
  pictures_.Clear();
  LOADFILES(level);
  // LOADFILES fills in only the source fields, so without this step no picture of the game's
  // catalogue would have frames to draw.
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
    // Works from the decoded picture, so it does not depend on the entry's pixels being in the
    // right format.
    copy = source->Picture.ConvertedLike(back_);
  }
  backdrop_ = std::move(copy);
  backdropKey_.reset();
  if (const uint32_t black = backdrop_.MapRgb(kBlack); backdrop_.HasPixel(black)) {
    backdropKey_ = black;
  }
  // 0 stands for no backdrop. Each new one takes the next number, 1, then 2, so a state holding an
  // older handle can be told from the current one.
  backdropHandle_ = backdrop_.Empty() ? 0 : ++lastHandle_;
  state.BackdropSurface = backdropHandle_;
}

void Presentation::CreatePozadi(game::GameState& state) {
  // Emptied first because the lookup in MakeBackdrop can throw; the state then holds 0 instead of
  // the previous backdrop's handle.
  backdrop_ = platform::Surface();
  backdropHandle_ = 0;
  state.BackdropSurface = 0;
  MakeBackdrop(state);
}

void Presentation::DXDraw1Initialize(game::GameState& state) { MakeBackdrop(state); }

// Needs only the picture and its pattern sizes, so it works before RebuildFrames. A missing table
// picture throws at its first lookup and gives 0 x 0 later.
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
  // Called before the sound is started, so the observer hears of the play whatever the device then
  // does.
  if (onPlay_) {
    onPlay_(entry->Name);
  }
  sounds_.Play(*entry, wait);
}

}  // namespace present
