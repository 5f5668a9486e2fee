/*
 * Runs Presentation over a temporary data folder and checks what it loads, draws, plays and
 * reports when files are whole, damaged, missing or renamed. The Loaded fixture writes good files,
 * lets a test spoil them, then builds the presentation and loads level 0, so the spoiled file is
 * met by the very first load. Pictures and sounds load as two separate blocks, each stopping at
 * its first bad file with a recorded message. Results are read from the catalogues, the back
 * surface, the recorded messages, and the callbacks for plays and presented frames.
 */
#include "present/presentation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "present/worded_pictures.h"
#include "support/recording_services.h"
#include "tests/present/game_files.h"

namespace {

using media_fixtures::TempFolder;
using present::Presentation;
using present::PresentationOptions;

// Both texts have the form in which the recording services log a message box, so they compare
// directly with the lines returned by Messages.
const std::string kPictureMessage = "information PicturesDamaged";
const std::string kSoundMessage = "information SoundsDamaged";

// A data folder, the recorded message boxes and a silent presentation over them.
struct Loaded {
  // Members are destroyed in reverse order, so the presentation goes before the dialogs it was
  // given and before the folder with its files. Keep folder and dialogs declared above it.
  TempFolder folder;
  game::RecordingServices dialogs;
  std::unique_ptr<Presentation> present;
  game::GameState state;

  // The damage callback runs after the good files are written and before the presentation exists.
  // It may also add files, as the menu test does. An empty callback is skipped, since calling an
  // empty std::function would throw.
  explicit Loaded(std::function<void(const TempFolder&)> damage = nullptr, bool audio = false) {
    game_files::WriteGameFiles(folder);
    media_fixtures::UseDummyAudio();
    if (damage) {
      damage(folder);
    }
    present = std::make_unique<Presentation>(
        dialogs, PresentationOptions{folder.Root() / "files", audio, 32});
    // Loading happens in the constructor, so messages may already be waiting when a test begins.
    present->ReloadCatalogue(0);
  }
  std::vector<std::string> Messages() const { return dialogs.Lines("information"); }
};

// Turns a call into a comparable string: the GameError's text, or "no error" if it returned. Other
// exception types are not caught here and fail the test through the framework.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const game::GameError& e) {
    return e.what();
  }
  return "no error";
}

// Pins the order of the catalogues as well as their names, because parts of the game address
// entries by index. Each spelling must lead to the very entry at the listed position, hence the
// comparison of addresses.
TEST(PresentationTest, FullLoadFindsEveryEntryInAnyLetterCase) {
  Loaded w;
  EXPECT_TRUE(w.Messages().empty());
  ASSERT_EQ(w.present->Pictures().Count(), 27);
  ASSERT_EQ(w.present->Sounds().Count(), 7);
  struct Row {
    const char* name;
    int32_t index;
  };
  const Row pictures[] = {{"Finis", 19},       {"finis", 19},        {"FINIS", 19},
                          {"Ptak", 6},         {"hodiny", 20},       {"DarekEmpty", 24},
                          {"Krev", 25},        {"maincharPrava", 2}, {"maincharLeva", 3},
                          {"plos_middle", 10}, {"zdraviSmall", 21},  {"vrstva2", 12},
                          {"slunko", 1},       {"menu", 22},         {"bonus", 26}};
  for (const Row& row : pictures) {
    EXPECT_EQ(&w.present->Pictures().Find(row.name), &w.present->Pictures().At(row.index))
        << row.name;
  }
  // The three snowflakes have pictures but empty names, so they are reached by index and not by a
  // name of their own.
  for (int32_t flake : {16, 17, 18}) {
    EXPECT_TRUE(w.present->Pictures().At(flake).Name.empty()) << "snowflake " << flake;
    EXPECT_FALSE(w.present->Pictures().At(flake).Picture.Empty()) << "snowflake " << flake;
  }
  const Row sounds[] = {
      {"Dopad", 3}, {"Die", 2}, {"skok", 0}, {"DAREK_SEBRAN", 4}, {"vranalow", 6}};
  for (const Row& row : sounds) {
    EXPECT_EQ(&w.present->Sounds().Find(row.name), &w.present->Sounds().At(row.index)) << row.name;
  }
  // Error texts keep the caller's spelling, as 'Skok2' shows. Index 7 is the first one past the
  // seven sounds.
  EXPECT_EQ(ErrorOf([&] { w.present->PictureFrameSize("ptak3"); }), "Image 'ptak3' not found");
  EXPECT_EQ(ErrorOf([&] { w.present->Play("Skok2", false); }), "Wave 'Skok2' not found");
  EXPECT_EQ(ErrorOf([&] { w.present->PlayIndex(7, false); }), "List index out of bounds (7)");
}

// The frames are already there after the load, with no further call: ReloadCatalogue also cuts
// them for the current back surface. Sizes come from the entry's pattern or, without one, from the
// picture.
TEST(PresentationTest, FrameSizesAndFrameCountsFollowThePictures) {
  Loaded w;
  struct Row {
    const char* name;
    int32_t width, height;
    size_t frames;
  };
  const Row rows[] = {
      {"mrak", 40, 20, 2},  {"Ptak", 20, 20, 2},   {"maincharprava", 32, 45, 2},
      {"arrow", 40, 20, 2}, {"krev", 30, 30, 8},   {"slunko", 16, 16, 1},
      {"darek", 8, 8, 1},   {"lens", 150, 150, 1},
  };
  for (const Row& row : rows) {
    game::FrameSize size = w.present->PictureFrameSize(row.name);
    EXPECT_EQ(size.width, row.width) << row.name;
    EXPECT_EQ(size.height, row.height) << row.name;
    EXPECT_EQ(w.present->Pictures().Find(row.name).frames.size(), row.frames) << row.name;
  }
}

TEST(PresentationTest, AFailedFileEndsItsBlockWithOneMessageAndTheOtherBlockGoesOn) {
  // Builds a damage callback for one file. The name is captured as a pointer, which is fine for
  // the string literals passed here but would dangle for a temporary string.
  auto remove = [](const char* file) {
    return [file](const TempFolder& f) { std::filesystem::remove(f.Root() / file); };
  };
  // Keeps the first half of the file, so it can still be opened and fails only while being
  // decoded.
  auto cut = [](const char* file) {
    return [file](const TempFolder& f) { f.Truncate(file, f.Read(file).size() / 2); };
  };
  // The expected counts follow from an entry being added before its file is read: a failure at
  // index n leaves n + 1 entries. The file maincharleva.bmp belongs to entry 3 and leaves 4,
  // die.wav to entry 2 and leaves 3. When the last file of a block fails, the count is therefore
  // the full one, and the message alone tells of the failure.
  struct Row {
    const char* what;
    std::function<void(const TempFolder&)> damage;
    std::vector<std::string> messages;
    int32_t pictures;
    int32_t sounds;
  };
  const Row rows[] = {
      {"entry 3 missing", remove("files/maincharleva.bmp"), {kPictureMessage}, 4, 7},
      {"truncated bitmap", cut("files/mrak.bmp"), {kPictureMessage}, 1, 7},
      {"damaged jpeg",
       [](const TempFolder& f) {
         f.Write("files/level0/slunko.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
       },
       {kPictureMessage},
       2,
       7},
      {"per-level folder missing",
       [](const TempFolder& f) { std::filesystem::remove_all(f.Root() / "files/level0"); },
       {kPictureMessage},
       2,
       7},
      {"damaged wave", cut("files/sounds/die.wav"), {kSoundMessage}, 27, 3},
      {"last wave missing", remove("files/sounds/vranaLow.wav"), {kSoundMessage}, 27, 7},
      {"both blocks fail",
       [&](const TempFolder& f) {
         // The two blocks are independent: the failure at the last picture does not keep the
         // sounds from being tried, and the messages come in load order, pictures first.
         remove("files/bonus.bmp")(f);
         remove("files/sounds/skok.wav")(f);
       },
       {kPictureMessage, kSoundMessage},
       27,
       1},
  };
  for (const Row& row : rows) {
    Loaded w(row.damage);
    EXPECT_EQ(w.Messages(), row.messages) << row.what;
    EXPECT_EQ(w.present->Pictures().Count(), row.pictures) << row.what;
    EXPECT_EQ(w.present->Sounds().Count(), row.sounds) << row.what;
    // The entry whose file failed stays without picture and without name.
    if (row.pictures < 27) {
      // The failed entry is the last one, at count - 1. With maincharleva.bmp missing the count is
      // 4, so this is entry 3, added but never filled.
      const present::PictureEntry& failed = w.present->Pictures().At(row.pictures - 1);
      EXPECT_TRUE(failed.Picture.Empty()) << row.what;
      EXPECT_TRUE(failed.Name.empty()) << row.what;
    }
  }
}

// With loading stopped at entry 3, later pictures are missing altogether. The first use of a lost
// picture throws the lookup error; after that the game goes on without it. What loaded before the
// failure, and the sounds, work as usual.
TEST(PresentationTest, WithEntryThreeMissingEachLostPictureFailsAtItsFirstUseOnlyThenDrawsNothing) {
  Loaded w(
      [](const TempFolder& f) { std::filesystem::remove(f.Root() / "files/maincharleva.bmp"); });
  EXPECT_EQ(w.present->PictureFrameSize("slunko").width, 16);
  EXPECT_EQ(&w.present->Sounds().Find("vranaLow"), &w.present->Sounds().At(6));
  platform::Surface& back = w.present->BackSurface();
  const platform::Rgb grey{7, 7, 7};
  // Grey is put down before any drawing, so that at the end an untouched surface can be told from
  // one drawn on or cleared.
  back.Fill(grey);
  w.state.PlayerSprite = "maincharLeva";
  w.state.ScrollX = 2160;  // the arrow in sight
  struct Row {
    const char* what;
    std::function<void()> use;
    std::string firstError;
  };
  // The order of the rows matters. Asking for the size of "arrow" uses up its one error, so
  // drawing the same picture afterwards is already silent. Entry 3 exists but never got its name,
  // so finding it by name fails as if it were absent. The platforms go by index, and the first
  // index they need, 10, lies beyond the four entries.
  const Row rows[] = {
      {"frame size", [&] { w.present->PictureFrameSize("arrow"); }, "Image 'arrow' not found"},
      {"the same picture drawn", [&] { w.present->DrawFinishArrow(w.state); }, "no error"},
      {"entry 3, whose file failed", [&] { w.present->DrawPlayer(w.state); },
       "Image 'maincharLeva' not found"},
      {"by index", [&] { w.present->DrawPlatforms(w.state); }, "List index out of bounds (10)"},
      {"another name of the table", [&] { w.present->DrawHealthBar(w.state); },
       "Image 'health' not found"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ErrorOf(row.use), row.firstError) << row.what;
    // The same call again must neither throw nor draw, which shows that the loss is remembered for
    // each picture and not just for the first.
    EXPECT_EQ(ErrorOf(row.use), "no error") << row.what << ", used again";
  }
  for (int32_t y = 0; y < 480; y += 4) {
    for (int32_t x = 0; x < 640; x += 4) {
      ASSERT_EQ(back.ReadRgb(x, y), grey) << "nothing is drawn, at " << x << "," << y;
    }
  }
  // A name that no picture of the game has fails every time.
  w.state.PlayerSprite = "nobody";
  // Forgiving later uses applies to pictures the game is known to have. An unknown name is a
  // mistake of the caller, so it throws again the second time.
  for (int use = 0; use < 2; ++use) {
    EXPECT_EQ(ErrorOf([&] { w.present->DrawPlayer(w.state); }), "Image 'nobody' not found") << use;
  }
}

// The wave that fails is entry 3, so entries 0 to 3 exist and 4 to 6 do not. Lost names and
// indices are remembered without regard to letter case, while a name or index the game never had
// keeps failing.
TEST(PresentationTest, AMissingSoundFailsAtItsFirstPlayOnlyThenStaysSilent) {
  Loaded w(
      [](const TempFolder& f) { std::filesystem::remove(f.Root() / "files/sounds/dopad.wav"); });
  ASSERT_EQ(w.Messages(), std::vector<std::string>{kSoundMessage});
  std::vector<std::string> played;
  w.present->SetPlayObserver([&](std::string_view name) { played.emplace_back(name); });
  EXPECT_EQ(ErrorOf([&] { w.present->Play("Dopad", false); }), "Wave 'Dopad' not found");
  // The other spelling counts as the same sound, so its single error is already spent.
  EXPECT_EQ(ErrorOf([&] { w.present->Play("dopad", false); }), "no error");
  // Index 5 belongs to another lost sound than "dopad", so it has an error of its own to give,
  // once.
  EXPECT_EQ(ErrorOf([&] { w.present->PlayIndex(5, false); }), "List index out of bounds (5)");
  EXPECT_EQ(ErrorOf([&] { w.present->PlayIndex(5, false); }), "no error");
  for (int use = 0; use < 2; ++use) {
    EXPECT_EQ(ErrorOf([&] { w.present->Play("nic", false); }), "Wave 'nic' not found") << use;
    EXPECT_EQ(ErrorOf([&] { w.present->PlayIndex(7, false); }), "List index out of bounds (7)")
        << use;
  }
  // The first load failed, so no entry was made ready: "die" is found but holds no sound.
  EXPECT_EQ(ErrorOf([&] { w.present->Play("die", true); }), "no error");
  EXPECT_TRUE(played.empty()) << "only sounds that play are reported";
}

// The renames cover a picture's name and extension, the level folder and a wave, since a path has
// to be matched part by part on a file system that tells letter cases apart.
TEST(PresentationTest, DataFilesAreFoundWhateverTheirLetterCase) {
  Loaded w([](const TempFolder& f) {
    std::filesystem::rename(f.Root() / "files/Hodiny.bmp", f.Root() / "files/HODINY.BMP");
    std::filesystem::rename(f.Root() / "files/darekEmpty.bmp", f.Root() / "files/darekempty.bmp");
    std::filesystem::rename(f.Root() / "files/level0", f.Root() / "files/Level0");
    std::filesystem::rename(f.Root() / "files/sounds/vranaHigh.wav",
                            f.Root() / "files/sounds/VRANAHIGH.wav");
  });
  EXPECT_TRUE(w.Messages().empty());
  EXPECT_EQ(w.present->Pictures().Count(), 27);
  EXPECT_EQ(w.present->Sounds().Count(), 7);
}

TEST(PresentationTest, PerLevelPicturesComeFromTheLevelFolder) {
  Loaded w;
  // At 60 x 20 the new picture holds three of the 20 x 20 frames, where the level 0 one holds two,
  // so both its colour and its frame count tell which folder it came from.
  media_fixtures::WritePicture(w.folder, "files/level3/ptak.bmp",
                               media_fixtures::Solid(60, 20, {1, 2, 3}));
  // The rest of the per-level files are copied over because one missing file would end the picture
  // block before the catalogue is full.
  for (const char* file : {"slunko.jpg", "plosina.bmp", "vrstva2.jpg", "level.bmp"}) {
    std::filesystem::copy_file(w.folder.Root() / "files/level0" / file,
                               w.folder.Root() / "files/level3" / file);
  }
  w.present->ReloadCatalogue(3);
  EXPECT_TRUE(w.Messages().empty());
  ASSERT_EQ(w.present->Pictures().Count(), 27) << "the reload empties the catalogue first";
  EXPECT_EQ(w.present->Pictures().Find("ptak").Picture.ReadRgb(0, 0), (platform::Rgb{1, 2, 3}));
  EXPECT_EQ(w.present->Pictures().Find("ptak").frames.size(), 3u);
  w.present->ReloadCatalogue(4);
  EXPECT_EQ(w.Messages(), std::vector<std::string>{kPictureMessage}) << "level 4 has no folder";
  // Failing on level 4 a second time and then loading level 3 properly adds no message, so the
  // count stays at 1.
  w.present->ReloadCatalogue(4);
  w.present->ReloadCatalogue(3);
  EXPECT_EQ(w.Messages().size(), 1u) << "a file that stays broken is told once";
  // The report depends on which file is broken. This one differs from the file last reported, so
  // the count goes to 2.
  std::filesystem::remove(w.folder.Root() / "files/level3/plosina.bmp");
  w.present->ReloadCatalogue(3);
  EXPECT_EQ(w.Messages().size(), 2u) << "another broken file is told again";
}

// The observer is told the name stored in the entry, not the one passed in: "Dopad" arrives as
// "dopad" and index 0 as "skok". The unknown name throws before anything is reported, so three
// names remain. Results must be the same without an audio device, since silent play still counts
// as a play.
TEST(PresentationTest, PlaysReportTheEntrysOwnNameWithOrWithoutSound) {
  for (bool audio : {false, true}) {
    SCOPED_TRACE(audio ? "audio device" : "silent");
    Loaded w(nullptr, audio);
    std::vector<std::string> played;
    w.present->SetPlayObserver([&](std::string_view name) { played.emplace_back(name); });
    w.present->Play("Dopad", false);
    w.present->PlayIndex(0, false);
    w.present->Play("Die", true);
    EXPECT_THROW(w.present->Play("nic", false), game::GameError);
    EXPECT_EQ(played, (std::vector<std::string>{"dopad", "skok", "die"}));
  }
}

// Sounds are made ready only once the first load has got through the whole block. One bad wave at
// that point leaves even the good entries unready. Afterwards ready is never refreshed, so a later
// damaged file cannot take away a sound that already works.
TEST(PresentationTest, SoundsFailingAtTheFirstLoadStaySilentAndLaterLoadsKeepWhatWasReady) {
  Loaded broken([](const TempFolder& f) { f.Truncate("files/sounds/au.wav", 50); });
  for (int32_t i = 0; i < broken.present->Sounds().Count(); ++i) {
    EXPECT_EQ(broken.present->Sounds().At(i).ready, nullptr)
        << "entry " << i << " was never made ready";
  }
  EXPECT_NO_THROW(broken.present->PlayIndex(0, true));

  Loaded w;
  // Keeps shared ownership of the prepared sounds, so that their addresses cannot be reused and
  // equal pointers after the reload mean the same objects.
  std::vector<std::shared_ptr<platform::Sound>> ready;
  for (int32_t i = 0; i < 7; ++i) {
    ready.push_back(w.present->Sounds().At(i).ready);
    ASSERT_NE(ready.back(), nullptr) << "entry " << i;
  }
  // The wave of entry 3 is cut, so the second load rereads entries 0 to 2 before it stops. Entry 0
  // then holds a new Wave beside its old ready sound, which tells rereading from refreshing.
  w.folder.Truncate("files/sounds/dopad.wav", 50);
  w.present->ReloadCatalogue(0);
  EXPECT_EQ(w.Messages(), std::vector<std::string>{kSoundMessage});
  ASSERT_EQ(w.present->Sounds().Count(), 7) << "later loads reuse the seven entries";
  EXPECT_NE(w.present->Sounds().At(0).Wave, ready[0]) << "entry 0 was read again";
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(w.present->Sounds().At(i).ready, ready[static_cast<size_t>(i)])
        << "no refresh for entry " << i;
  }
}

TEST(PresentationTest, TheBackdropIsACopyOfVrstva2DrawnWithBlackLeftOut) {
  Loaded w;
  // The reference points into the catalogue and holds because this test does not reload it.
  const platform::Surface& source = w.present->Pictures().Find("vrstva2").Picture;
  w.present->CreatePozadi(w.state);
  const uint32_t first = w.state.BackdropSurface;
  EXPECT_NE(first, 0u);
  // Initialising again must leave a different handle in the state, so a handle saved earlier no
  // longer names the current backdrop.
  w.present->DXDraw1Initialize(w.state);
  EXPECT_NE(w.state.BackdropSurface, first) << "a new backdrop replaces the old one";

  platform::Surface& back = w.present->BackSurface();
  const platform::Rgb grey{7, 7, 7};
  struct Row {
    int32_t backdropX;
    int32_t x;
    bool fromBackdrop;  // else the earlier pixel stays
    int32_t sourceX;
  };
  // The source column is BackdropX plus the screen x: 50 + 10 reads column 60, the same as 0 + 60.
  // Source columns 10, 96 and 100 must leave the grey underneath.
  const Row rows[] = {{0, 10, false, 0},
                      {0, 60, true, 60},
                      {50, 10, true, 60},
                      {50, 46, false, 0},
                      {10, 90, false, 0}};
  for (const Row& row : rows) {
    // Refilled for each row, since pixels drawn at one offset would otherwise remain for the next.
    back.Fill(grey);
    w.state.BackdropX = row.backdropX;
    w.present->DrawSky(w.state);
    EXPECT_EQ(back.ReadRgb(row.x, 40), row.fromBackdrop ? source.ReadRgb(row.sourceX, 40) : grey)
        << "BackdropX " << row.backdropX << " x " << row.x;
  }
  // A handle that is not the current backdrop draws no backdrop.
  back.Fill(grey);
  w.state.BackdropSurface = 0;
  w.state.BackdropX = 0;
  w.present->DrawSky(w.state);
  EXPECT_EQ(back.ReadRgb(60, 40), grey);
}

// The old backdrop goes before the picture is looked up. When the lookup throws, the handle is
// therefore already 0, and the sky cannot be drawn with a backdrop from the previous load.
TEST(PresentationTest, WithoutVrstva2TheBackdropIsDiscardedAndTheLookupFails) {
  Loaded w;
  w.present->CreatePozadi(w.state);
  std::filesystem::remove(w.folder.Root() / "files/level0/vrstva2.jpg");
  w.present->ReloadCatalogue(0);
  EXPECT_EQ(ErrorOf([&] { w.present->CreatePozadi(w.state); }), "Image 'vrstva2' not found");
  EXPECT_EQ(w.state.BackdropSurface, 0u);
}

// A new surface makes the cut frames and the backdrop stale, because both are held in the old
// surface's format. StartSurface has to renew them itself; the test calls neither ReloadCatalogue
// nor CreatePozadi afterwards.
TEST(PresentationTest, RestartingTheSurfaceAt16BitsRecutsFramesAndRemakesTheBackdrop) {
  Loaded w;
  std::vector<const platform::Surface*> presented;
  w.present->SetPresentSink([&](const platform::Surface& s) { presented.push_back(&s); });
  w.present->CreatePozadi(w.state);
  const uint32_t before = w.state.BackdropSurface;
  w.present->StartSurface(16, w.state);
  EXPECT_EQ(w.present->BackSurface().BitsPerPixel(), 16);
  EXPECT_NE(w.state.BackdropSurface, before);
  w.state.BackdropX = 0;
  w.present->DrawSky(w.state);
  w.present->DrawMenuCursor(w.state);
  // Filling a one-pixel surface of the same depth rounds the gift's colour exactly as drawing
  // does, so the comparison needs no tolerance.
  platform::Surface probe = platform::Surface::Create(1, 1, 16);
  probe.Fill(game_files::kGift);
  EXPECT_EQ(w.present->BackSurface().ReadRgb(171, 151), probe.ReadRgb(0, 0))
      << "the gift at 16 bits";
  w.present->Present();
  w.present->StartSurface(32, w.state);
  EXPECT_EQ(w.present->BackSurface().BitsPerPixel(), 32);
  w.present->Present();
  ASSERT_EQ(presented.size(), 2u);
  // The sink must be handed the surface now in use. The first stored pointer is not compared,
  // because the surface it names was replaced by the second StartSurface.
  EXPECT_EQ(presented[1], &w.present->BackSurface());
}

TEST(PresentationTest, ANoticeShowsInTheNextFramesPresentedAndThenGoes) {
  Loaded w;
  std::vector<platform::Rgb> atNotice;  // a pixel inside the notice's box, above its text
  w.present->SetPresentSink(
      [&](const platform::Surface& s) { atNotice.push_back(s.ReadRgb(320, 103)); });
  // Clearing first means that white at the probe comes from this very frame. The notice is drawn
  // in Present, after the game's own drawing.
  auto frame = [&] {
    w.present->ClearToBlack();
    w.present->Present();
  };
  frame();
  w.present->ShowNotice(present::Notice::GameSaved);
  // One frame more than the notice lasts. With the frame before it, that makes kNoticeFrames + 2
  // readings: for a duration of 3, black, three times white, then black.
  for (int i = 0; i < Presentation::kNoticeFrames + 1; ++i) {
    frame();
  }
  const platform::Rgb black{0, 0, 0};
  const platform::Rgb white{255, 255, 255};
  ASSERT_EQ(atNotice.size(), static_cast<size_t>(Presentation::kNoticeFrames + 2));
  EXPECT_EQ(atNotice.front(), black) << "nothing before the notice";
  for (int i = 1; i <= Presentation::kNoticeFrames; ++i) {
    EXPECT_EQ(atNotice[static_cast<size_t>(i)], white) << "frame " << i;
  }
  EXPECT_EQ(atNotice.back(), black) << "gone after its frames";
}

// The English menu picture comes from its own file and shows from the next frame; without the
// file the Czech picture stands in (its items are in the same places), and nothing is reported.
TEST(PresentationTest, TheMenuPictureFollowsTheLanguage) {
  const platform::Rgb czech{20, 20, 120};  // game_files' menu.jpg
  const platform::Rgb english{140, 30, 30};
  // JPEG coding alters solid colours slightly and 16 bits rounds them further, by up to 7 in a
  // 5-bit channel. The limit of 12 covers this, while the two menus differ by 120 in red.
  auto near = [](platform::Rgb a, platform::Rgb b) {
    return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
  };
  for (bool withFile : {true, false}) {
    SCOPED_TRACE(withFile ? "with menu_en.jpg" : "without menu_en.jpg");
    // The callback adds the English picture instead of damaging anything, so the file is in place
    // before the first load.
    Loaded w([&](const TempFolder& folder) {
      if (withFile) {
        media_fixtures::WritePicture(
            folder, "files/" + present::WordedPictureFile("menu.jpg", present::Language::English),
            media_fixtures::Solid(64, 48, english));
      }
    });
    auto menuPixel = [&] {
      w.present->ClearToBlack();
      w.present->DrawMenuPicture();
      return w.present->BackSurface().ReadRgb(30, 30);
    };
    EXPECT_TRUE(near(menuPixel(), czech)) << "Czech first";
    // The next draw must show the new language without a reload in between.
    w.present->SetLanguage(present::Language::English);
    EXPECT_TRUE(near(menuPixel(), withFile ? english : czech));
    // A new surface (full screen and back) keeps the English picture.
    w.present->StartSurface(16, w.state);
    EXPECT_TRUE(near(menuPixel(), withFile ? english : czech)) << "at 16 bits";
    w.present->SetLanguage(present::Language::Czech);
    EXPECT_TRUE(near(menuPixel(), czech)) << "back to Czech";
    // Checked in both runs: using the Czech picture in place of a missing English one is an
    // ordinary case and puts up no message box.
    EXPECT_TRUE(w.Messages().empty());
  }
}

}  // namespace
