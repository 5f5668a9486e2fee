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
    "Čeština",
    "Šipky vybírají, vlevo a vpravo mění, Enter volí, Esc zpět",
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
    "English",
    "Arrows choose, left and right change, Enter selects, Esc back",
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

std::string ControlsHintText(Language language, std::string_view left, std::string_view right,
                             std::string_view jump, std::string_view crouch,
                             std::string_view throwKey) {
  const bool english = language == Language::English;
  std::string text = english ? "Walk " : "Chůze ";
  text += left;
  text += " / ";
  text += right;
  text += english ? ", jump " : ", skok ";
  text += jump;
  text += english ? ", crouch " : ", přikrčení ";
  text += crouch;
  text += english ? ", throw " : ", hod ";
  text += throwKey;
  text += english ? ", Esc menu" : ", Esc menu";
  return text;
}

}  // namespace present
