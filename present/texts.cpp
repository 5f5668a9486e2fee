#include "present/texts.h"

namespace present {
namespace {

constexpr const char* kDots = "........ ";

}  // namespace

std::string FpsText(int32_t frameRate) { return "FPS : " + std::to_string(frameRate); }

std::string WelcomeText(int32_t levelCounter) {
  return "Vítej v " + std::to_string(levelCounter) + ". levelu !";
}

std::string HealthText(int32_t health) { return std::to_string(health) + "% zdraví"; }

std::string ScoreText(int32_t score) { return "SCORE : " + std::to_string(score); }

std::string SummaryGiftsLine(int32_t score) { return kDots + std::to_string(score / 50) + " dárků"; }

std::string SummarySecondsLine(int32_t frameCount) {
  return kDots + std::to_string(frameCount / 33) + " sek.";
}

std::string SummaryHealthLine(int32_t health) { return kDots + std::to_string(health) + "%"; }

std::string_view PausedText() { return "Pauza"; }

std::string_view GameSavedText() { return "Hra uložena"; }

std::string_view GameLoadedText() { return "Hra nahrána"; }

}  // namespace present
