#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "game/services.h"
#include "platform/audio.h"
#include "platform/font.h"
#include "platform/surface.h"
#include "present/language.h"
#include "present/picture_catalogue.h"
#include "present/sound_catalogue.h"
#include "present/texts.h"

// The presentation: the picture and sound catalogues, the backdrop, and every drawing step of a
// game frame and a menu frame, on one 640 x 480 back surface that it owns.
namespace present {

// Receives the finished back surface at every Present: the window uploads it, the headless
// runner saves screenshots.
using PresentSink = std::function<void(const platform::Surface&)>;
// Told the catalogue name of the entry for every play of an entry that holds a sound, device or
// not.
using PlayObserver = std::function<void(std::string_view)>;

struct PresentationOptions {
  std::filesystem::path data;  // the data folder: pictures, level folders, sounds/
  bool openAudio = true;       // false: silent, as with no audio device
  int bits = 32;               // back surface depth until StartSurface: 32 or 16
  Language language = Language::Czech;
};

// Every file the catalogue reads, relative to the data folder, for all six levels (the level
// folders level0 .. level5): what a data folder must hold for the game to start.
std::vector<std::filesystem::path> CatalogueFiles();

class Presentation final : public game::Scene, public game::Assets, public game::Audio {
 public:
  // Load failures are reported through `dialogs`, which must outlive this object. The text font
  // is the system's sans-serif; without one, texts are left out and boxes still drawn.
  Presentation(game::Dialogs& dialogs, PresentationOptions options = {});
  ~Presentation() override;

  void SetPresentSink(PresentSink sink) { sink_ = std::move(sink); }

  // The language of the texts and of the pictures with words from the next frame on; the
  // language's pictures are read when it is chosen.
  void SetLanguage(Language language);
  Language CurrentLanguage() const { return language_; }
  void SetPlayObserver(PlayObserver observer) { onPlay_ = std::move(observer); }

  // (Re)starts the drawing surface at 32 or 16 bits: a new black back surface, every picture's
  // frames and key colour made again for its format, then DXDraw1Initialize. The surface is ready
  // even when DXDraw1Initialize throws for a missing "vrstva2".
  void StartSurface(int bits, game::GameState& state);

  // The game's own catalogue operations.
  void LOADFILES(uint8_t level);
  void DXDraw1Initialize(game::GameState& state);

  platform::Surface& BackSurface() { return Back(); }
  // The status font, opened on its first use: the menu draws no text until a notice or the
  // settings screen, and finding the font (fontconfig reads its whole configuration) would
  // otherwise be the dearest step before the first picture after the pictures themselves.
  // Null when no font could be opened; the game then draws no text.
  platform::Font* TextFont();
  PictureCatalogue& Pictures() { return pictures_; }
  SoundCatalogue& Sounds() { return sounds_; }
  bool AudioOpen() const { return device_.IsOpen(); }
  // Starts sound output later than construction (the window does it after its first picture);
  // the sounds already loaded become playable. Without a device the game stays silent.
  void OpenAudio() { device_.Open(); }

  // Text and boxes in the game's one style: black on an opaque white cell background; a box has
  // a one-pixel black border and a white inside, right and bottom exclusive.
  void TextOut(int32_t x, int32_t y, std::string_view text);
  void Box(const game::TRect& rect);

  // The menu picture's own style, for screens drawn over the menu: its dark glass, its bold
  // lettering with a shadow, its colours and its gift.
  enum class Lettering : uint8_t {
    Title,   // large, gold: the game's name on the menu picture
    Item,    // the menu items' white
    Value,   // the subtitle's pale blue
    Chosen,  // gold: what the cursor is on
    Small,   // regular weight, pale blue: help lines
  };
  // Darkens `rect` with the glass behind the menu items, as a translucent panel.
  void Shade(const game::TRect& rect);
  void Letter(int32_t x, int32_t y, std::string_view text, Lettering style);
  // Width and line height of `text` in `style`; 0 by 0 without a font.
  platform::TextExtent LetteringSize(std::string_view text, Lettering style);
  // The gift, frame 0, at (x, y): the menus' cursor.
  void DrawGift(int32_t x, int32_t y);

  // A one-line confirmation in a box at the top centre of the next kNoticeFrames presented
  // frames, menu or play; a new one replaces the one showing. Counted in frames, not time, so a
  // headless run shows it in the same frames every time.
  void ShowNotice(Notice notice);
  static constexpr int kNoticeFrames = 60;

  // The controls hint: one line in a box at the bottom centre of the next kHintFrames presented
  // frames, clear of the status display; empty text takes it away at once.
  void ShowHint(std::string_view text);
  static constexpr int kHintFrames = 200;

  // The loudness of every sound from now on, in percent (0..100).
  void SetVolume(int32_t percent) { device_.SetVolume(percent); }

  // game::Assets
  void ReloadCatalogue(uint8_t level) override;
  void CreatePozadi(game::GameState& state) override;
  game::FrameSize PictureFrameSize(std::string_view name) override;

  // game::Audio
  void Play(std::string_view name, bool wait) override;
  void PlayIndex(int32_t index, bool wait) override;

  // game::Scene
  void DrawSky(const game::GameState& s) override;
  void DrawFinishArrow(const game::GameState& s) override;
  void DrawPlatforms(const game::GameState& s) override;
  void DrawBird(const game::GameState& s, int bird) override;
  void DrawPlayer(const game::GameState& s) override;
  void DrawLevelStrip(const game::GameState& s) override;
  void KresliStatus(const game::GameState& s, int32_t frameRate) override;
  void DrawHealthBar(const game::GameState& s) override;
  void DrawSummary(const game::GameState& s) override;
  void DrawGameOver(const game::GameState& s) override;
  void DrawShot(const game::GameState& s) override;
  void kreslinaboje(const game::GameState& s) override;
  void DrawBlood(const game::GameState& s, int32_t worldX, int32_t y) override;
  void ClearToBlack() override;
  void DrawMenuPicture() override;
  void DrawFlake(const game::GameState& s, int flake) override;
  void XdrawLens(game::TPoint pointer) override;
  void DrawMenuCursor(const game::GameState& s) override;
  void Present() override;

 private:
  void MakeBackdrop(game::GameState& state);
  // The entry of one of the drawing steps' names (an index into their table), looked up once per
  // catalogue load; missing, it fails or gives nullptr as PictureNamed does.
  const PictureEntry* Picture(uint8_t named);
  void Draw(uint8_t named, int32_t x, int32_t y, int32_t frame);
  // Frame 0 of `entry` stretched into `rect`; nothing without an entry.
  void Stretch(const PictureEntry* entry, const game::TRect& rect);
  // Shows a block's message unless the file that ended the block has ended one before: a file
  // that stays broken is told once, not at every level build.
  void ReportLoadFailure(const std::filesystem::path& file, game::Message message);

  // Lookups for drawing and playing. An entry of the game's tables that the catalogue lacks (its
  // file failed to load, or an earlier file ended the load) fails with the catalogue's error at
  // its first use only; later uses get nullptr and draw nothing or stay silent, so damaged data
  // never stops play. Anything else fails every time, as the catalogue does.
  const PictureEntry* PictureNamed(std::string_view name);
  const PictureEntry* PictureAt(int32_t index);
  const SoundEntry* SoundNamed(std::string_view name);
  const SoundEntry* SoundAt(int32_t index);
  void Played(const SoundEntry* entry, bool wait);
  void DrawNotice();
  void DrawHint();
  enum StatusCell : uint8_t { kFpsCell, kWelcomeCell, kHealthCell, kScoreCell, kAmmoCell };
  static constexpr size_t kStatusCells = 5;
  // A status text in its cell, whatever an earlier text of this frame left there cleared first.
  void StatusText(StatusCell cell, int32_t x, int32_t y, std::string_view text);

  game::Dialogs& dialogs_;
  std::filesystem::path data_;
  platform::AudioDevice device_;  // before the catalogues: their sounds go first
  SoundCatalogue sounds_{device_};
  PictureCatalogue pictures_;
  // The back surface to draw into: every draw and every reader of the picture takes it here.
  platform::Surface& Back();
  platform::Surface back_;
  bool clearDue_ = false;  // ClearToBlack was called and nothing has been drawn since
  platform::Surface backdrop_;
  std::optional<uint32_t> backdropKey_;  // black, unless the backdrop has no black pixel
  static constexpr size_t kNamedSlots = 15;
  std::array<const PictureEntry*, kNamedSlots> named_{};  // null: no entry has the name
  uint64_t namedFor_ = 0;          // the catalogue generation named_ was resolved for
  uint64_t namedLanguageFor_ = 0;  // and the language pictures' generation
  uint32_t backdropHandle_ = 0;  // what GameState::BackdropSurface holds while backdrop_ is current
  uint32_t lastHandle_ = 0;
  std::unique_ptr<platform::Font> font_;
  bool fontTried_ = false;
  // The lettering's fonts, opened on their first use: title, bold rows, small. Null when none.
  platform::Font* LetteringFont(Lettering style);
  std::array<std::unique_ptr<platform::Font>, 3> lettering_;
  std::array<bool, 3> letteringTried_{};
  PresentSink sink_;
  PlayObserver onPlay_;
  std::set<std::filesystem::path> failedFilesShown_;
  std::set<size_t> picturesMissed_;  // rows of the picture table whose first miss was reported
  std::set<size_t> soundsMissed_;
  // Where this frame's status put each of its texts: the game-over frame draws the status a
  // second time, and a shorter text alone would leave the end of the first one standing ("71"
  // for 7 gifts, "0% zdravíví").
  std::array<std::optional<platform::PixelRect>, kStatusCells> statusCells_{};
  Language language_ = Language::Czech;
  // The language's own pictures with words, drawn in place of the game's own.
  LanguagePictures languagePictures_;
  Notice notice_ = Notice::GameSaved;
  int noticeFrames_ = 0;
  std::string hint_;
  int hintFrames_ = 0;
};

}  // namespace present
