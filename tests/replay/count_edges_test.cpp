// What a replay and the command line take as a count, at the edges: one reader of counts serves
// them all, and each keeps the limits it has always had.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "replay/command_line.h"
#include "replay/replay.h"

namespace replay {
namespace {

std::optional<uint64_t> ReplayTick(const std::string& text) {
  try {
    return ParseReplay("scrollin-replay 1\nseed 1\n" + text + " K up\n").items.at(0).tick;
  } catch (const ReplayError&) {
    return std::nullopt;
  }
}

std::optional<uint64_t> ReplaySeed(const std::string& text) {
  try {
    return ParseReplay("scrollin-replay 1\nseed " + text + "\n").seed;
  } catch (const ReplayError&) {
    return std::nullopt;
  }
}

std::optional<uint64_t> TicksOption(const std::string& text) {
  try {
    return replay::ParseCommandLine({"--headless", "--replay", "a", "--ticks", text})
        .headless.ticks;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

std::optional<uint64_t> ScreenshotTick(const std::string& text) {
  try {
    return replay::ParseCommandLine(
               {"--headless", "--replay", "a", "--screenshot", text + ":a.png"})
        .headless.screenshots.at(0)
        .tick;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

TEST(Counts, ReplaysAndTheCommandLineKeepTheirLimits) {
  constexpr std::nullopt_t no = std::nullopt;
  struct Row {
    std::string text;
    std::optional<uint64_t> tick;     // a replay line's tick: up to 2^63 - 1
    std::optional<uint64_t> seed;     // the replay's seed: 32 bits
    std::optional<uint64_t> command;  // --ticks and --screenshot: at most 19 digits
  };
  const Row rows[] = {
      {"0", 0, 0, 0},
      {"007", 7, 7, 7},
      {"4294967295", 4294967295u, 4294967295u, 4294967295u},
      {"4294967296", 4294967296u, no, 4294967296u},
      {"9223372036854775807", 9223372036854775807u, no, 9223372036854775807u},
      {"9223372036854775808", no, no, 9223372036854775808u},
      {"9999999999999999999", no, no, 9999999999999999999u},
      {"10000000000000000000", no, no, no},
      {"18446744073709551616", no, no, no},
      {"0000000000000000000001", 1, 1, no},  // leading zeros count as digits on the command line
      {"+1", no, no, no},
      {"-1", no, no, no},
      {"1x", no, no, no},
      {"0x10", no, no, no},
      {"1.0", no, no, no},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ReplayTick(row.text), row.tick);
    EXPECT_EQ(ReplaySeed(row.text), row.seed);
    EXPECT_EQ(TicksOption(row.text), row.command);
    EXPECT_EQ(ScreenshotTick(row.text), row.command);
  }
  EXPECT_EQ(TicksOption(""), no);
  EXPECT_EQ(ScreenshotTick(""), no);
}

}  // namespace
}  // namespace replay
