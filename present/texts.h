#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "present/language.h"

// Every text the player sees, in Czech and English (UTF-8). Numbers are plain decimal with a minus
// sign when negative. The Czech texts are the game's own and never change.
namespace present {

std::string FpsText(int32_t frameRate);                            // "FPS : 35"
std::string WelcomeText(Language language, int32_t levelCounter);  // "Vítej v 3. levelu !"
std::string HealthText(Language language, int32_t health);         // "100% zdraví"
std::string ScoreText(int32_t score);                              // "SCORE : 250"

// The summary's three dotted lines: gifts Score / 50, seconds FrameCount / 33 (both truncated
// toward zero) and health.
std::string SummaryGiftsLine(Language language, int32_t score);
std::string SummarySecondsLine(Language language, int32_t frameCount);
std::string SummaryHealthLine(int32_t health);

// The sign over the frozen game while another window is in front.
std::string_view PausedText(Language language);  // "Pauza"

// The short confirmations after the menu's save and load.
enum class Notice : uint8_t { GameSaved, GameLoaded };
std::string_view NoticeText(Language language, Notice notice);  // "Hra uložena", "Hra nahrána"

// The question before a new game or a load ends the game in progress, and its two answers.
enum class Question : uint8_t { NewGame, Load };
std::string_view QuestionText(Language language, Question question);
std::string_view AnswerText(Language language, bool yes);  // "Ano", "Ne"

// The game's messages are written in Czech where they arise (the Czech text is the message's
// key, as gettext keys on the source text); this gives the text to show. A text that is not one
// of the game's messages (an error's own text) comes back as it is.
std::string_view MessageText(Language language, std::string_view czech);

// The window's caption.
std::string_view CaptionText(Language language);

// The box of a start without a data folder: its title, and the line before the places looked in.
std::string_view CannotStartTitle(Language language);  // "scrollin cannot start"
std::string_view NoDataFolderText(Language language);  // "No data folder found. Looked in:"

}  // namespace present
