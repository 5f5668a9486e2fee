#include "present/texts.h"

#include <array>
#include <utility>

namespace present {
namespace {

constexpr const char* kDots = "........ ";

bool Czech(Language language) { return language == Language::Czech; }

// The game's messages: the Czech text, as the game raises it, and its English.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kMessages{{
    {"Co mám uložit?! Tvé putování je teprve na začátku.. :)",
     "Save what?! Your journey has only just begun. :)"},
    {"Soubor tirulena.ini ve složce Files není přístupná pro zápis! --Nemohu uložit hru..:(",
     "The file tirulena.ini in the files folder cannot be written, so the game cannot be saved. "
     ":("},
    {"Je mi lito, tato funkce neni v momentalni verzi k dispozici...",
     "Sorry, this feature is not available in this version..."},
    {"V adresáři files chybí nebo jsou poškozeny soubory obrázků (*.bmp). Prosím, stáhněte si z "
     "domovské stránky výrobce správné soubory.",
     "Picture files (*.bmp) in the files folder are missing or damaged. Please download the "
     "right files from the maker's home page."},
    {"V adresáři files/sounds chybí nebo jsou poškozeny soubory zvuků (*.wav). Prosím, stáhněte si "
     "z domovské stránky výrobce správné soubory.",
     "Sound files (*.wav) in the files/sounds folder are missing or damaged. Please download the "
     "right files from the maker's home page."},
}};

}  // namespace

std::string FpsText(int32_t frameRate) { return "FPS : " + std::to_string(frameRate); }

std::string WelcomeText(Language language, int32_t levelCounter) {
  const std::string level = std::to_string(levelCounter);
  return Czech(language) ? "Vítej v " + level + ". levelu !" : "Welcome to level " + level + "!";
}

std::string HealthText(Language language, int32_t health) {
  return std::to_string(health) + (Czech(language) ? "% zdraví" : "% health");
}

std::string ScoreText(int32_t score) { return "SCORE : " + std::to_string(score); }

std::string SummaryGiftsLine(Language language, int32_t score) {
  return kDots + std::to_string(score / 50) + (Czech(language) ? " dárků" : " gifts");
}

std::string SummarySecondsLine(Language language, int32_t frameCount) {
  return kDots + std::to_string(frameCount / 33) + (Czech(language) ? " sek." : " sec.");
}

std::string SummaryHealthLine(int32_t health) { return kDots + std::to_string(health) + "%"; }

std::string_view PausedText(Language language) { return Czech(language) ? "Pauza" : "Paused"; }

std::string_view NoticeText(Language language, Notice notice) {
  if (notice == Notice::GameSaved) {
    return Czech(language) ? "Hra uložena" : "Game saved";
  }
  return Czech(language) ? "Hra nahrána" : "Game loaded";
}

std::string_view MessageText(Language language, std::string_view czech) {
  if (Czech(language)) {
    return czech;
  }
  for (const auto& [key, english] : kMessages) {
    if (key == czech) {
      return english;
    }
  }
  return czech;
}

std::string_view QuestionText(Language language, Question question) {
  if (question == Question::NewGame) {
    return Czech(language) ? "Rozehraná hra skončí. Začít novou hru?"
                           : "This will end the game in progress. Start a new game?";
  }
  return Czech(language) ? "Rozehraná hra skončí. Nahrát uloženou hru?"
                         : "This will end the game in progress. Load the saved game?";
}

std::string_view AnswerText(Language language, bool yes) {
  if (yes) {
    return Czech(language) ? "Ano" : "Yes";
  }
  return Czech(language) ? "Ne" : "No";
}

std::string_view CaptionText(Language language) {
  return Czech(language) ? "scrollin - zimní skákačka se střílením, vytvořeno s SDL2"
                         : "scrollin - a winter jump-and-shoot game built with SDL2";
}

std::string_view CannotStartTitle(Language language) {
  return Czech(language) ? "scrollin nemůže začít" : "scrollin cannot start";
}

std::string_view NoDataFolderText(Language language) {
  return Czech(language) ? "Složka s daty hry se nenašla. Hledal jsem v:"
                         : "No data folder found. Looked in:";
}

}  // namespace present
