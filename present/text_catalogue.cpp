#include "present/text_catalogue.h"

#include <array>
#include <cstddef>

namespace present {
namespace {

using Cells = std::array<std::string_view, kLanguageCount>;

// Which of {1} .. {9} a text holds, one bit each.
constexpr uint32_t Placeholders(std::string_view text) {
  uint32_t found = 0;
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
      found |= 1u << (text[i + 1] - '0');
    }
  }
  return found;
}

constexpr bool NoEmptyCell(const Cells& cells) {
  for (std::string_view cell : cells) {
    if (cell.empty()) {
      return false;
    }
  }
  return true;
}

constexpr bool SamePlaceholders(const Cells& cells) {
  for (std::string_view cell : cells) {
    if (Placeholders(cell) != Placeholders(cells[0])) {
      return false;
    }
  }
  return true;
}

// A row with too many columns does not compile; one with too few leaves its last ones empty.
#define TEXT_ROW(id, ...)                                                             \
  static_assert(NoEmptyCell(Cells{__VA_ARGS__}), #id ": a language's text is empty"); \
  static_assert(SamePlaceholders(Cells{__VA_ARGS__}), #id ": the languages' {n} differ");
#include "present/texts/all.inc"
#undef TEXT_ROW

constexpr Cells kRows[] = {
#define TEXT_ROW(id, ...) Cells{__VA_ARGS__},
#include "present/texts/all.inc"
#undef TEXT_ROW
};

}  // namespace

std::string_view Say(Language language, Text text) {
  const auto row = static_cast<size_t>(text);
  // Every Text is a row; the check keeps a value cast from elsewhere inside the table.
  return row < std::size(kRows) ? kRows[row][LanguageIndex(language)] : std::string_view("?");
}

std::string Say(Language language, Text text, std::initializer_list<std::string_view> values) {
  const std::string_view pattern = Say(language, text);
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto n = static_cast<size_t>(pattern[i + 1] - '1');
      if (n < values.size()) {
        out += values.begin()[n];
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

Text TextOf(game::Message message) {
  // A message without its row, or a row of messages.inc that names no message, fails to
  // compile here.
  switch (message) {
#define TEXT_ROW(id, ...) \
  case game::Message::id: \
    return Text::id;
#include "present/texts/messages.inc"
#undef TEXT_ROW
  }
  return Text::NothingToSave;
}

std::string_view Say(Language language, game::Message message) {
  return Say(language, TextOf(message));
}

}  // namespace present
