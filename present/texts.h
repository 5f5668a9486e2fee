#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "present/language.h"
#include "present/text_catalogue.h"

// The texts that the game puts numbers into, and the ones chosen by something other than their
// id, from the text catalogue. Numbers are plain decimal with a minus sign when negative.
namespace present {

std::string FpsText(Language language, int32_t frameRate);         // "FPS : 35"
std::string WelcomeText(Language language, int32_t levelCounter);  // "Vítej v 3. levelu !"
std::string HealthText(Language language, int32_t health);         // "100% zdraví"
std::string ScoreText(Language language, int32_t score);           // "SCORE : 250"

// The summary's three dotted lines: gifts Score / 50, seconds FrameCount / 33 (both truncated
// toward zero) and health.
std::string SummaryGiftsLine(Language language, int32_t score);
std::string SummarySecondsLine(Language language, int32_t frameCount);
std::string SummaryHealthLine(Language language, int32_t health);

// The short confirmations after the menu's save and load.
enum class Notice : uint8_t { GameSaved, GameLoaded };
std::string_view NoticeText(Language language, Notice notice);  // "Hra uložena", "Hra nahrána"

// The questions before a new game or a load ends the game in progress, and the level editor's
// before it saves a level that is not proven finishable or closes with changes unsaved; the two
// answers.
enum class Question : uint8_t { NewGame, Load, SaveUnfinishable, SaveUnproven, QuitUnsaved };
std::string_view QuestionText(Language language, Question question);
std::string_view AnswerText(Language language, bool yes);  // "Ano", "Ne"

}  // namespace present
