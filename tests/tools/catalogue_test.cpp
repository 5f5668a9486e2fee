// The shipped data set through the game's own catalogue: every level's build loads all 27
// pictures and 7 sounds without a message, and the sheets are cut into the frames the rules use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "present/presentation.h"
#include "support/recording_services.h"

namespace {

TEST(ShippedCatalogue, EveryLevelLoadsWithoutAMessage) {
  struct Sheet {
    const char* name;  // as the game asks for it
    size_t frames;
  };
  const Sheet sheets[] = {{"mrak", 2},   {"maincharPrava", 8}, {"maincharLeva", 8},
                          {"Ptak", 2},   {"arrow", 2},         {"Krev", 8},
                          {"darek", 1},  {"plos_middle", 1},   {"finis", 1},
                          {"hodiny", 1}, {"DarekEmpty", 1},    {"vrstva2", 1}};
  for (uint8_t level = 0; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    game::RecordingServices dialogs;
    present::PresentationOptions options;
    options.data = std::filesystem::path(SCROLLIN_SOURCE_DIR) / "files";
    options.openAudio = false;
    present::Presentation presentation(dialogs, options);
    presentation.ReloadCatalogue(level);
    EXPECT_TRUE(dialogs.Lines("information").empty()) << dialogs.Lines("information").front();
    EXPECT_TRUE(dialogs.Lines("message").empty());
    ASSERT_EQ(presentation.Pictures().Count(), 27);
    EXPECT_EQ(presentation.Sounds().Count(), 7);
    for (const Sheet& sheet : sheets) {
      EXPECT_EQ(presentation.Pictures().Find(sheet.name).frames.size(), sheet.frames) << sheet.name;
    }
    game::FrameSize gift = presentation.PictureFrameSize("darek");
    EXPECT_EQ(gift.width, 20);
    EXPECT_EQ(gift.height, 19);
    game::FrameSize bird = presentation.PictureFrameSize("ptak");
    EXPECT_EQ(bird.width, 20) << "the blood splash is placed by the bird's frame width";
    game::GameState state;
    presentation.CreatePozadi(state);
    EXPECT_NE(state.BackdropSurface, 0u);
  }
}

}  // namespace
