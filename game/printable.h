#pragma once

#include <string>
#include <string_view>

namespace game {

// The text with every byte outside printable ASCII, and the backslash, written as "\xHH". Paths,
// arguments and bytes read from files pass through it on their way into a message, so that what a
// file or a command line holds never reaches a terminal as control characters.
inline std::string EscapeBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      out += c;
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

}  // namespace game
