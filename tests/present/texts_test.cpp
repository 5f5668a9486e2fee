#include "present/texts.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TextsTest, SummaryLinesTruncateTowardZero) {
  struct Row {
    int32_t score, frameCount, health;
    const char* gifts;
    const char* seconds;
    const char* healthLine;
  };
  const Row rows[] = {
      {0, 0, 100, "........ 0 dárků", "........ 0 sek.", "........ 100%"},
      {75, 1000, 5, "........ 1 dárků", "........ 30 sek.", "........ 5%"},
      {149, 32, 35, "........ 2 dárků", "........ 0 sek.", "........ 35%"},
      {-75, -40, -5, "........ -1 dárků", "........ -1 sek.", "........ -5%"},
      {INT_MIN, INT_MAX, INT_MIN, "........ -42949672 dárků", "........ 65075262 sek.", "........ -2147483648%"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(present::SummaryGiftsLine(row.score), row.gifts) << "Score " << row.score;
    EXPECT_EQ(present::SummarySecondsLine(row.frameCount), row.seconds) << "FrameCount " << row.frameCount;
    EXPECT_EQ(present::SummaryHealthLine(row.health), row.healthLine) << "Health " << row.health;
  }
}

TEST(TextsTest, StatusTexts) {
  EXPECT_EQ(present::FpsText(35), "FPS : 35");
  EXPECT_EQ(present::WelcomeText(0), "Vítej v 0. levelu !");
  EXPECT_EQ(present::HealthText(-5), "-5% zdraví");
  EXPECT_EQ(present::ScoreText(250), "SCORE : 250");
}

}  // namespace
