#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The two ways the game reads a number from text.
namespace level {

// A game integer, as the files the game reads hold them (layouts, the saved game, settings):
// leading spaces skipped, then either an optional sign and decimal digits to the end, within the
// 32-bit signed range, or "$", "0x", "0X", "x" or "X" and at least one hexadecimal digit to the
// end, of at most 32 significant bits (taken as a 32-bit pattern, so "$FFFFFFFF" is -1). Anything
// else is nullopt.
std::optional<int32_t> ParseInteger(std::string_view text);

// A count, as replays, the command line and our tools write them: decimal digits only (no sign,
// no blanks, leading zeros allowed), at least one, not above `max`. Anything else is nullopt.
std::optional<uint64_t> ParseDecimalCount(std::string_view text, uint64_t max = UINT64_MAX);

}  // namespace level
