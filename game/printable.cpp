#include "game/printable.h"

#include <cstddef>

namespace game {

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence that starts text[at], or 0. The second byte's
// range depends on the first: it keeps out overlong forms, the surrogates and what lies past
// U+10FFFF.
size_t SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (InRange(lead, 0xc2, 0xdf)) {
    length = 2;
  } else if (InRange(lead, 0xe0, 0xef)) {
    length = 3;
    low = lead == 0xe0 ? 0xa0 : 0x80;
    high = lead == 0xed ? 0x9f : 0xbf;
  } else if (InRange(lead, 0xf0, 0xf4)) {
    length = 4;
    low = lead == 0xf0 ? 0x90 : 0x80;
    high = lead == 0xf4 ? 0x8f : 0xbf;
  } else {
    return 0;
  }
  if (text.size() - at < length || !InRange(byte(at + 1), low, high)) {
    return 0;
  }
  for (size_t i = 2; i < length; ++i) {
    if (!InRange(byte(at + i), 0x80, 0xbf)) {
      return 0;
    }
  }
  return length;
}

}  // namespace

std::string EscapeBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      out += c;
    } else {
      AppendEscaped(out, byte);
    }
  }
  return out;
}

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7f) {
        AppendEscaped(out, byte);
      } else {
        out += text[i];
      }
      ++i;
      continue;
    }
    const size_t length = SequenceLength(text, i);
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F; a terminal acts on some of them.
    const bool control =
        length == 2 && byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
    if (length == 0 || control) {
      AppendEscaped(out, byte);
      if (control) {
        AppendEscaped(out, static_cast<unsigned char>(text[i + 1]));
        ++i;
      }
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace game
