#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The texts of the status display and the level summary (UTF-8). Numbers are plain decimal with
// a minus sign when negative.
namespace present {

std::string FpsText(int32_t frameRate);           // "FPS : 35"
std::string WelcomeText(int32_t levelCounter);    // "Vítej v 3. levelu !"
std::string HealthText(int32_t health);           // "100% zdraví"
std::string ScoreText(int32_t score);             // "SCORE : 250"

// The summary's three dotted lines: gifts Score / 50, seconds FrameCount / 33 (both truncated
// toward zero) and health.
std::string SummaryGiftsLine(int32_t score);
std::string SummarySecondsLine(int32_t frameCount);
std::string SummaryHealthLine(int32_t health);

// The sign over the frozen game while another window is in front, and the short confirmations
// after the menu's save and load.
std::string_view PausedText();      // "Pauza"
std::string_view GameSavedText();   // "Hra uložena"
std::string_view GameLoadedText();  // "Hra nahrána"

}  // namespace present
