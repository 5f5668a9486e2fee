#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "present/language.h"

// The texts of the settings screen and of the controls hint, in both languages
// (UTF-8).
namespace present {

// The rows of the settings screen, in their order on it.
enum class SettingsRow : uint8_t {
  Language,
  Sound,
  Volume,
  FullScreen,
  WindowScale,
  Scaling,
  WalkLeft,
  WalkRight,
  Jump,
  Crouch,
  Throw,
  ResetKeys,
  Hint,
  Back,
  Count,
};
constexpr int kSettingsRows = static_cast<int>(SettingsRow::Count);

enum class SettingsText : uint8_t {
  Title,  // "Nastavení"
  On,     // values
  Off,
  Automatic,  // window scale chosen by the desktop's size
  Sharp,      // full-screen scaling
  Fit,
  LanguageName,  // the language's own name: "Čeština", "English"
  Help,          // the line under the rows
  PressKey,      // shown on a key row while it waits for a key
  Count,
};

std::string_view SettingsString(Language language, SettingsText text);
// The row's name as the screen shows it.
std::string_view SettingsString(Language language, SettingsRow row);

// The one-line controls hint with the player's keys, given as their labels.
std::string ControlsHintText(Language language, std::string_view left, std::string_view right,
                             std::string_view jump, std::string_view crouch,
                             std::string_view throwKey);

}  // namespace present
