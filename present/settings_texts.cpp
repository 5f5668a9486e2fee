#include "present/settings_texts.h"

#include "present/text_catalogue.h"

namespace present {

std::string KeysSwappedText(Language language, std::string_view action, std::string_view key,
                            std::string_view other, std::string_view otherKey) {
  return Say(language, Text::KeysSwapped, {action, key, other, otherKey});
}

std::string ControlsHintText(Language language, std::string_view left, std::string_view right,
                             std::string_view jump, std::string_view crouch,
                             std::string_view throwKey) {
  // The fixed keys, then the player's in brackets unless they are the same. Brackets rather than
  // words: five keypad names must still fit one line.
  auto part = [](std::string_view fixed, std::string_view own) {
    std::string text(fixed);
    if (!own.empty() && own != fixed) {
      text += " (";
      text += own;
      text += ")";
    }
    return text;
  };
  const std::string walk = std::string(left) + "/" + std::string(right);
  return Say(language, Text::ControlsHint,
             {part("\u2190/\u2192", walk), part("\u2191", jump), part("\u2193", crouch),
              part(Say(language, Text::SpaceKey), throwKey)});
}

}  // namespace present
