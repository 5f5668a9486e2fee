#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The languages the game speaks. A language is added here and as a column of every topic file of
// the text catalogue (present/texts/); everything else that lists languages reads kLanguages.
namespace present {

// The language of every text the player sees, in the order of the catalogue's columns.
enum class Language : uint8_t { Czech, English, German };

struct LanguageInfo {
  Language language;
  // The ISO 639-1 code: how `--lang` and the settings file spell the language, and what a locale
  // starts with ("de" of "de_AT.UTF-8").
  std::string_view code;
  // The language in its own words, as the settings screen offers it.
  std::string_view ownName;
};

inline constexpr std::array kLanguages = {
    LanguageInfo{Language::Czech, "cs", "Čeština"},
    LanguageInfo{Language::English, "en", "English"},
    LanguageInfo{Language::German, "de", "Deutsch"},
};
inline constexpr size_t kLanguageCount = kLanguages.size();

constexpr bool LanguagesInEnumOrder() {
  for (size_t i = 0; i < kLanguageCount; ++i) {
    if (static_cast<size_t>(kLanguages[i].language) != i) {
      return false;
    }
  }
  return true;
}
static_assert(LanguagesInEnumOrder(), "kLanguages lists the languages in the enum's order");

// The game's own language, spoken where no locale was chosen; and the one for a locale the game
// does not speak.
inline constexpr Language kGameLanguage = Language::Czech;
inline constexpr Language kForeignLanguage = Language::English;

// The language's column in the catalogue and its row in kLanguages. A value outside the enum
// reads as the game's own language rather than past the tables' end.
constexpr size_t LanguageIndex(Language language) {
  const auto index = static_cast<size_t>(language);
  return index < kLanguageCount ? index : static_cast<size_t>(kGameLanguage);
}

constexpr const LanguageInfo& AboutLanguage(Language language) {
  return kLanguages[LanguageIndex(language)];
}

}  // namespace present
