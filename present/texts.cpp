/*
 * Builds the texts that carry a number or depend on a choice, by picking a catalogue row and
 * handing Say the number as decimal text. The wording and the place of the number stay with the
 * catalogue.
 */
#include "present/texts.h"

namespace present {

std::string FpsText(Language language, int32_t frameRate) {
  return Say(language, Text::FrameRate, {std::to_string(frameRate)});
}

std::string WelcomeText(Language language, int32_t levelCounter) {
  return Say(language, Text::Welcome, {std::to_string(levelCounter)});
}

std::string HealthText(Language language, int32_t health) {
  return Say(language, Text::Health, {std::to_string(health)});
}

std::string ScoreText(Language language, int32_t score) {
  return Say(language, Text::Score, {std::to_string(score)});
}

std::string SummaryGiftsLine(Language language, int32_t score) {
  // Integer division drops a remainder: a score of 275 gives 5 gifts.
  return Say(language, Text::SummaryGifts, {std::to_string(score / 50)});
}

std::string SummarySecondsLine(Language language, int32_t frameCount) {
  // At 33 frames to a second, 1000 frames give 30.
  return Say(language, Text::SummarySeconds, {std::to_string(frameCount / 33)});
}

std::string SummaryHealthLine(Language language, int32_t health) {
  return Say(language, Text::SummaryHealth, {std::to_string(health)});
}

std::string_view NoticeText(Language language, Notice notice) {
  // Every notice other than GameSaved reads as loaded, so a new Notice needs a branch of its own.
  return Say(language, notice == Notice::GameSaved ? Text::GameSaved : Text::GameLoaded);
}

std::string_view QuestionText(Language language, Question question) {
  switch (question) {
    case Question::NewGame:
      return Say(language, Text::AskNewGame);
    case Question::Load:
      return Say(language, Text::AskLoad);
    case Question::SaveUnfinishable:
      return Say(language, Text::AskSaveUnfinishable);
    case Question::SaveUnproven:
      return Say(language, Text::AskSaveUnproven);
    case Question::QuitUnsaved:
      return Say(language, Text::AskQuitUnsaved);
  }
  // Reached only by a value outside the enumeration.
  return Say(language, Text::AskNewGame);
}

std::string_view AnswerText(Language language, bool yes) {
  return Say(language, yes ? Text::Yes : Text::No);
}

}  // namespace present
