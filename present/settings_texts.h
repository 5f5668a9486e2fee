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
  System,    // the language row's value that follows the locale
  Help,      // the line under the rows
  PressKey,  // shown on a key row while it waits for a key
  Count,
};

std::string_view SettingsString(Language language, SettingsText text);
// The row's name as the screen shows it.
std::string_view SettingsString(Language language, SettingsRow row);

// A language in its own words, as the language row offers it: "Čeština", "English".
std::string_view LanguageOwnName(Language language);
// The language row while it follows the locale, naming what the locale gives:
// "podle systému (Čeština)".
std::string SystemLanguageText(Language language, Language system);

// The one line after a key was given to an action that another action had: the two swapped, and
// both are named with their new keys.
std::string KeysSwappedText(Language language, std::string_view action, std::string_view key,
                            std::string_view other, std::string_view otherKey);

// The one-line controls hint: the keys players try first (the arrows and Space, which always
// work), then the player's own keys, given as their labels, where they are others.
std::string ControlsHintText(Language language, std::string_view left, std::string_view right,
                             std::string_view jump, std::string_view crouch,
                             std::string_view throwKey);

}  // namespace present
