#pragma once

#include <optional>
#include <string_view>

#include "present/language.h"

// Which language the game speaks, and where the locale comes from.
namespace present {

// `--lang` wins, then the player's settings, then the locale: the language whose code the locale
// starts with ("de_AT.UTF-8" is German), English for a language the game does not speak, Czech
// when none is set (empty, "C" or "POSIX": a system that never chose one gets the game's own
// language).
Language ChooseLanguage(std::optional<Language> commandLine, std::optional<Language> settings,
                        std::string_view locale);

// The locale that names the language of messages: LC_ALL, else LC_MESSAGES, else LANG, the
// first that is set and not empty; "" when none is.
std::string_view MessagesLocale();

// The codes of kLanguages ("cs", "en", "de") as `--lang` and the settings file spell them;
// nullopt for anything else.
std::optional<Language> LanguageNamed(std::string_view code);
std::string_view LanguageCode(Language language);

}  // namespace present
