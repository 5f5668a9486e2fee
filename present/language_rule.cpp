/*
 * Settles the language from the command line, the settings or the locale, in that order, and turns
 * codes into languages and back through kLanguages.
 */
#include "present/language_rule.h"

#include <cstdlib>
#include <string>

#include "platform/program.h"

namespace present {

Language ChooseLanguage(std::optional<Language> commandLine, std::optional<Language> settings,
                        std::string_view locale) {
  if (commandLine) {
    return *commandLine;
  }
  if (settings) {
    return *settings;
  }
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
    return kGameLanguage;
  }
  // "de", "de_AT", "de_AT.UTF-8", "de@euro": the language is what comes before any of _ . @
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  // fr_FR gives fr, which no row has, hence English; without a separator the whole locale is the
  // code.
  return LanguageNamed(code).value_or(kForeignLanguage);
}

std::string_view MessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  // Windows keeps its language out of the environment.
  static const std::string system = platform::UserInterfaceLocale();
  // The static asks the system once and keeps the text alive behind the returned view.
  return system;
}

std::string_view LanguageCode(Language language) { return AboutLanguage(language).code; }

std::optional<Language> LanguageNamed(std::string_view code) {
  for (const LanguageInfo& info : kLanguages) {
    // The match is exact: DE or de_AT finds nothing.
    if (code == info.code) {
      return info.language;
    }
  }
  return std::nullopt;
}

}  // namespace present
