#pragma once

#include <optional>
#include <string_view>

#include "present/language.h"

// Which language the game speaks, and where the locale comes from.
namespace present {

// `--lang` wins, then the player's settings, then the locale: Czech for a `cs` locale, English
// for any other, Czech when none is set (empty, "C" or "POSIX": a system that never chose one
// gets the game's own language).
Language ChooseLanguage(std::optional<Language> commandLine, std::optional<Language> settings,
                        std::string_view locale);

// The locale that names the language of messages: LC_ALL, else LC_MESSAGES, else LANG, the
// first that is set and not empty; "" when none is.
std::string_view MessagesLocale();

// "cs" and "en" as `--lang` and the settings file spell them; nullopt for anything else.
std::optional<Language> LanguageNamed(std::string_view code);
std::string_view LanguageCode(Language language);

}  // namespace present
