/*
 * Runs two tables of texts through ParseInteger and ParseDecimalCount and compares the results
 * with the expected ones. The first function reads a signed 32-bit number in decimal or
 * hexadecimal form, the second a plain unsigned count up to a limit given by the caller. Both
 * report failure as an empty optional, so a valid 0 stays distinct from text that cannot be read.
 */
#include "level/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace level {
namespace {

struct IntegerCase {
  const char* text;
  std::optional<int32_t> expected;
};

// Hexadecimal digits fill the 32 bits directly, so $FFFFFFFF reads as -1, while a decimal must fit
// the signed range and 2147483648 fails. Spaces may lead but not trail, a tab is refused, and a
// sign cannot stand before a hexadecimal prefix.
TEST(ParseIntegerTest, ReadsTheGamesIntegerForms) {
  const IntegerCase cases[] = {
      {"120", 120},
      {" 120", 120},
      {"   -7", -7},
      {"0x78", 120},
      {"0X78", 120},
      {"$78", 120},
      {"x78", 120},
      {"X78", 120},
      {"$abcDEF", 0xABCDEF},
      {"-40", -40},
      {"+7", 7},
      {"-0", 0},
      {"0012", 12},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"0x80000000", INT32_MIN},
      {"$00000000FFFFFFFF", -1},  // leading zeros are not significant bits
      // Everything else fails to the caller's default.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"120px", std::nullopt},
      {"12.5", std::nullopt},
      {"12 ", std::nullopt},
      {"1 2", std::nullopt},
      {"\t5", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"--4", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"X", std::nullopt},
      {"-0x10", std::nullopt},
      {"-$10", std::nullopt},
      {"+x10", std::nullopt},
      {"$1FFFFFFFF", std::nullopt},
      {"$FFFFFFFFFFFFFFFFFFFF", std::nullopt},
      {"0xg", std::nullopt},
      {"0x0x1", std::nullopt},
      {"xx1", std::nullopt},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(ParseInteger(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

// The limit is inclusive: with a limit of 32, the text 32 passes and 33 fails. Leading zeros add
// nothing to the value, however many there are, but a space, sign or prefix makes the whole text
// fail.
TEST(ParseDecimalCountTest, TakesDigitsOnlyUpToTheLimit) {
  struct Case {
    const char* text;
    uint64_t max;
    std::optional<uint64_t> expected;
  };
  const Case cases[] = {
      {"0", 0, 0},
      {"1", 0, std::nullopt},
      {"32", 32, 32},
      {"33", 32, std::nullopt},
      {"0032", 32, 32},
      {"18446744073709551615", UINT64_MAX, UINT64_MAX},
      {"18446744073709551616", UINT64_MAX, std::nullopt},  // one past: no wrap to 0
      {"99999999999999999999999", UINT64_MAX, std::nullopt},
      {"0000000000000000000000000042", 42, 42},
      {"", UINT64_MAX, std::nullopt},
      {" 1", UINT64_MAX, std::nullopt},
      {"1 ", UINT64_MAX, std::nullopt},
      {"+1", UINT64_MAX, std::nullopt},
      {"-0", UINT64_MAX, std::nullopt},
      {"$10", UINT64_MAX, std::nullopt},
      {"1e3", UINT64_MAX, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDecimalCount(c.text, c.max), c.expected)
        << "text \"" << c.text << "\" up to " << c.max;
  }
}

}  // namespace
}  // namespace level
