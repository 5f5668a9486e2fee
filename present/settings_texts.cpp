#include "present/settings_texts.h"

#include <array>

namespace present {
namespace {

constexpr size_t kCount = static_cast<size_t>(SettingsText::Count);
using Table = std::array<std::string_view, kCount>;  // in the order of SettingsText
using RowTable = std::array<std::string_view, static_cast<size_t>(SettingsRow::Count)>;

constexpr RowTable kCzechRows = {
    "Jazyk",
    "Zvuk",
    "Hlasitost",
    "Celá obrazovka",
    "Velikost okna",
    "Zvětšení na celou obrazovku",
    "Chůze vlevo",
    "Chůze vpravo",
    "Skok",
    "Přikrčení",
    "Hod dárkem",
    "Výchozí klávesy",
    "Nápověda ovládání",
    "Zpět",
};

constexpr Table kCzech = {
    "Nastavení",
    "zapnuto",
    "vypnuto",
    "podle obrazovky",
    "ostré (celé násobky)",
    "vyplnit (4:3)",
    "podle systému",
    "\u2191 \u2193 vybírají, \u2190 \u2192 a klik mění (pravým zpět), Enter volí, Esc zpět",
    "stiskni klávesu (Esc nechá)",
};

constexpr RowTable kEnglishRows = {
    "Language",      "Sound",      "Volume", "Full screen", "Window size",  "Full-screen scaling",
    "Walk left",     "Walk right", "Jump",   "Crouch",      "Throw a gift", "Default keys",
    "Controls hint", "Back",
};

constexpr Table kEnglish = {
    "Settings",
    "on",
    "off",
    "to fit the screen",
    "sharp (whole multiples)",
    "fill (4:3)",
    "system",
    "\u2191 \u2193 choose, \u2190 \u2192 or a click change (right button back), Enter selects, Esc "
    "back",
    "press a key (Esc keeps)",
};

}  // namespace

std::string_view SettingsString(Language language, SettingsText text) {
  const size_t i = static_cast<size_t>(text);
  if (i >= kCount) {
    return {};
  }
  return language == Language::English ? kEnglish[i] : kCzech[i];
}

std::string_view SettingsString(Language language, SettingsRow row) {
  const size_t i = static_cast<size_t>(row);
  if (i >= kCzechRows.size()) {
    return {};
  }
  return language == Language::English ? kEnglishRows[i] : kCzechRows[i];
}

std::string_view LanguageOwnName(Language language) { return AboutLanguage(language).ownName; }

std::string SystemLanguageText(Language language, Language system) {
  return std::string(SettingsString(language, SettingsText::System)) + " (" +
         std::string(LanguageOwnName(system)) + ")";
}

std::string KeysSwappedText(Language language, std::string_view action, std::string_view key,
                            std::string_view other, std::string_view otherKey) {
  const bool english = language == Language::English;
  const std::string now = english ? " is now " : " má ";
  std::string text = english ? "Swapped: " : "Prohozeno: ";
  text += action;
  text += now;
  text += key;
  text += ", ";
  text += other;
  text += now;
  text += otherKey;
  return text;
}

std::string ControlsHintText(Language language, std::string_view left, std::string_view right,
                             std::string_view jump, std::string_view crouch,
                             std::string_view throwKey) {
  const bool english = language == Language::English;
  // "what keys", then the player's keys in brackets unless they are the same. Brackets rather
  // than words: five keypad names must still fit one line.
  auto part = [](std::string_view what, std::string_view fixed, std::string_view own) {
    std::string text(what);
    text += fixed;
    if (!own.empty() && own != fixed) {
      text += " (";
      text += own;
      text += ")";
    }
    return text;
  };
  const std::string walk = std::string(left) + "/" + std::string(right);
  std::string text = part(english ? "Walk " : "Chůze ", "\u2190/\u2192", walk);
  text += part(english ? ", jump " : ", skok ", "\u2191", jump);
  text += part(english ? ", crouch " : ", přikrčení ", "\u2193", crouch);
  text += part(english ? ", throw " : ", hod ", english ? "Space" : "mezerník", throwKey);
  text += ", Esc menu";
  return text;
}

}  // namespace present
