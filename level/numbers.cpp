/*
 * Turns text into numbers by refusing, not clamping or cutting, whatever does not fit.
 * ParseInteger strips spaces and handles hexadecimal itself; for decimals it takes off the sign
 * and leaves digits and range to ParseDecimalCount.
 */
#include "level/numbers.h"

#include <limits>

namespace level {

std::optional<int32_t> ParseInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  auto digitValue = [](char c) -> int {
    if (c >= '0' && c <= '9') {
      return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
      return c - 'a' + 10;
    }
    return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
  };

  size_t prefix = 0;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    prefix = 2;
  } else if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
    prefix = 1;
  }
  if (prefix > 0) {
    std::string_view digits = text.substr(prefix);
    if (digits.empty()) {
      return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : digits) {
      int d = digitValue(c);
      if (d < 0) {
        return std::nullopt;
      }
      value = value * 16 + static_cast<uint64_t>(d);
      // Checked after each digit, so value stays below 2^36 and cannot wrap 64 bits; leading zeros
      // may run to any length.
      if (value > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
      }
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }

  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The negative side reaches one further, so "-2147483648" converts; the negation below is done
  // in 64 bits because 2^31 does not fit int32_t.
  const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  const std::optional<uint64_t> magnitude = ParseDecimalCount(text, limit);
  if (!magnitude) {
    return std::nullopt;
  }
  const int64_t value = static_cast<int64_t>(*magnitude);
  return static_cast<int32_t>(negative ? -value : value);
}

std::optional<uint64_t> ParseDecimalCount(std::string_view text, uint64_t max) {
  if (text.empty()) {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    // With max 25, "25" passes since 2 <= (25 - 5) / 10, but "27" fails since 2 > (25 - 7) / 10 =
    // 1. Testing digit > max first keeps max - digit from wrapping.
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // value * 10 + digit <= max, asked without a step that could wrap.
    if (digit > max || value > (max - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace level
