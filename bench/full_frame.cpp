// One whole game frame, rules and drawing together, on the real presentation's 32-bit back
// surface: the backdrop copy, sky, 251 platforms with their gifts, 256 birds, player, status
// texts and the ammunition row. The pictures have the sizes of the game's own data and are made
// in a temporary folder (with the tests' fixture helpers), keyed background around an opaque
// middle like the sprites. A menu tick's
// drawing is measured as well, and so are a level-0 frame on the game's own data and, as the unit
// to read them in, a plain copy of one whole screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "game/rules.h"
#include "level/level.h"
#include "platform/image_io.h"
#include "platform/surface.h"
#include "present/presentation.h"
#include "support/recording_services.h"
#include "tests/platform/media_fixtures.h"
#include "tests/present/game_files.h"

namespace {

using platform::Rgb;

struct Picture {
  const char* path;  // below "files/"
  int32_t width;
  int32_t height;
  Rgb key;   // background, left out when drawn
  Rgb body;  // the opaque middle half
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

const Picture kPictures[] = {
    {"mrak.bmp", 80, 24, kWhite, {220, 220, 240}},
    {"level0/slunko.jpg", 256, 200, kBlack, {250, 210, 60}},
    {"maincharprava.bmp", 256, 46, kBlue, {180, 40, 40}},
    {"maincharleva.bmp", 256, 46, kBlue, {180, 40, 40}},
    {"maincharprava2.bmp", 256, 46, kWhite, {180, 40, 40}},
    {"maincharleva2.bmp", 256, 46, kWhite, {180, 40, 40}},
    {"level0/ptak.bmp", 40, 20, kWhite, {20, 20, 20}},
    {"ptak2.bmp", 40, 20, kWhite, {20, 20, 20}},
    {"lens.bmp", 64, 64, kBlack, {90, 90, 60}},
    {"plos_small.bmp", 32, 15, kWhite, {120, 80, 40}},
    {"level0/plosina.bmp", 64, 15, kWhite, {120, 80, 40}},
    {"gameover.bmp", 320, 240, kWhite, {150, 0, 0}},
    {"level0/vrstva2.jpg", 1720, 480, kBlack, {70, 110, 170}},
    {"level0/level.bmp", 20, 50, kWhite, {90, 90, 90}},
    {"health.bmp", 100, 20, kBlack, {200, 30, 30}},
    {"darek.bmp", 20, 19, kBlue, {200, 0, 200}},
    {"vlocka1.bmp", 3, 3, kBlack, kWhite},
    {"vlocka2.bmp", 5, 5, kBlack, kWhite},
    {"vlocka3.bmp", 7, 7, kBlack, kWhite},
    {"finis.bmp", 200, 76, kWhite, {10, 120, 10}},
    {"Hodiny.bmp", 18, 18, kWhite, {10, 10, 120}},
    {"zdravi.bmp", 16, 13, kWhite, {200, 10, 10}},
    {"menu.jpg", 640, 480, kBlack, {30, 30, 90}},
    {"arrow.bmp", 80, 35, kWhite, {250, 250, 0}},
    {"darekEmpty.bmp", 20, 19, kBlue, {128, 128, 128}},
    {"krev.bmp", 240, 30, kWhite, {160, 0, 0}},
    {"bonus.bmp", 20, 19, kBlue, {0, 200, 0}},
};

// The game's data folder in a temporary folder, removed again at the end.
class DataFolder {
 public:
  DataFolder() {
    for (const Picture& p : kPictures) {
      platform::Surface picture = platform::Surface::Create(p.width, p.height, 24);
      picture.Fill(p.key);
      picture.FillRect({p.width / 4, p.height / 4, p.width - p.width / 4, p.height - p.height / 4},
                       p.body);
      media_fixtures::WritePicture(folder_, std::string("files/") + p.path, picture);
    }
    for (const char* sound : game_files::SoundFiles()) {
      folder_.Write(std::string("files/sounds/") + sound, media_fixtures::WavBytes(2205));
    }
  }
  std::filesystem::path Data() const { return folder_.Root() / "files"; }

 private:
  media_fixtures::TempFolder folder_;
};

// The game with the real presentation on the data folder of `Data`; timers, input, boxes and the
// sequences stand in silently.
template <typename Data>
struct WorldOn {
  Data data;
  game::GameState state;
  game::Controls controls;
  game::Random random{42};
  game::RecordingServices others;
  present::Presentation presentation{others, present::PresentationOptions{data.Data(), false, 32}};
  game::Context ctx{state,  controls, random,       presentation, presentation,
                    others, others,   presentation, others,       others};

  WorldOn() {
    others.recording = false;
    others.frameRate = 35;
    presentation.ReloadCatalogue(0);
    presentation.StartSurface(32, state);
    game_files::FillLevel(state, random);  // the start-up values
  }
};
using World = WorldOn<DataFolder>;

void BM_FullFrame(benchmark::State& bench) {
  World w;
  for (auto _ : bench) {
    game::DXTimer1Timer(w.ctx);
  }
  benchmark::DoNotOptimize(w.presentation.BackSurface().ReadPixel(320, 240));
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

// One game tick with Right held, so the backdrop and the world scroll; back to the start at the
// right end or when the birds have won.
void TickWalkingRight(game::Context& ctx) {
  game::DXTimer1Timer(ctx);
  game::GameState& s = ctx.state;
  if (s.ScrollX == game::kMaxScrollX || s.Dead) {
    s.Dead = false;
    s.Health = 100;
    s.ScrollX = 0;
    s.BackdropX = 0;
    s.PlayerX = 25;
    s.PlayerY = 415;
  }
}

void BM_FullFrameWalking(benchmark::State& bench) {
  World w;
  w.others.nextKeyboard.set(game::StateRight);
  for (auto _ : bench) {
    TickWalkingRight(w.ctx);
  }
  benchmark::DoNotOptimize(w.presentation.BackSurface().ReadPixel(320, 240));
}
BENCHMARK(BM_FullFrameWalking)->Unit(benchmark::kMicrosecond);

// The drawing of one menu tick: clear, menu picture, snow, the additive lens, cursor.
void BM_MenuFrame(benchmark::State& bench) {
  World w;
  int32_t x = 0;
  for (auto _ : bench) {
    w.presentation.ClearToBlack();
    w.presentation.DrawMenuPicture();
    game::Snih(w.ctx);
    w.presentation.XdrawLens({x, 240});
    w.presentation.DrawMenuCursor(w.state);
    w.presentation.Present();
    x = (x + 7) % 640;
  }
  benchmark::DoNotOptimize(w.presentation.BackSurface().ReadPixel(320, 240));
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// The lens alone, over the menu picture, moving as the pointer does.
void BM_MenuLens(benchmark::State& bench) {
  World w;
  w.presentation.DrawMenuPicture();
  int32_t x = 0;
  for (auto _ : bench) {
    w.presentation.XdrawLens({x, 240});
    x = (x + 7) % 640;
  }
  benchmark::DoNotOptimize(w.presentation.BackSurface().ReadPixel(320, 240));
}
BENCHMARK(BM_MenuLens)->Unit(benchmark::kMicrosecond);

// The unit of the figures above: one 640 x 480 window of a picture copied whole onto the 32-bit
// back surface, row by row, without a key colour. A level-0 frame touches about 1.27 screens of
// pixels. The argument is the picture's width. At 640 the picture is the window itself, 1.2 MB
// read again and again, so it stays in the caches: the copy at its cheapest. At 1720 (the
// backdrops' size, 3.3 MB) the window moves on two columns a copy and starts again after the
// last one, as the backdrop scrolls under a courier walking right, so the copy reads what the
// frame's backdrop copy reads: the unit a level-0 frame is read in.
void BM_PlainScreenCopy(benchmark::State& bench) {
  const int32_t width = static_cast<int32_t>(bench.range(0));
  platform::Surface back = platform::Surface::Create(640, 480, 32);
  const platform::Surface picture = [width] {
    platform::Surface p = platform::Surface::Create(width, 480, 32);
    p.Fill({70, 110, 170});
    p.FillRect({100, 100, width - 100, 380}, {220, 220, 240});
    return p;
  }();
  int32_t x = 0;
  for (auto _ : bench) {
    platform::CopyKeyed(back, 0, 0, picture, {x, 0, x + 640, 480}, std::nullopt);
    benchmark::ClobberMemory();
    x = x + 2 > width - 640 ? 0 : x + 2;
  }
  benchmark::DoNotOptimize(back.ReadPixel(320, 240));
}
BENCHMARK(BM_PlainScreenCopy)->Arg(640)->Arg(1720)->Unit(benchmark::kMicrosecond);

// The shipped data folder copied to a temporary folder, played as a portable data folder: the
// layout is read from it, and a finished level writes its record into it.
class ShippedData {
 public:
  ShippedData() {
    std::filesystem::copy(std::filesystem::path(SCROLLIN_SOURCE_DIR) / "files",
                          folder_.Root() / "files", std::filesystem::copy_options::recursive);
  }
  ShippedData(const ShippedData&) = delete;
  ShippedData& operator=(const ShippedData&) = delete;
  std::filesystem::path Data() const { return folder_.Root() / "files"; }

 private:
  media_fixtures::TempFolder folder_;
};

// Level 0 as the game plays it: the shipped pictures and layout, built by the level builder, ten
// birds, walking right.
struct Level0World : WorldOn<ShippedData> {
  Level0World() {
    state.Level = 0;  // the build replaces the fill's level
    level::CREATELEVEL(ctx, level::DataPaths::Portable(data.Data()), 0);
    others.nextKeyboard.set(game::StateRight);
  }
};

void BM_Level0Frame(benchmark::State& bench) {
  Level0World w;
  for (auto _ : bench) {
    TickWalkingRight(w.ctx);
  }
  benchmark::DoNotOptimize(w.presentation.BackSurface().ReadPixel(320, 240));
}
BENCHMARK(BM_Level0Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
