#pragma once

#include <string>
#include <string_view>

#include "present/language.h"

// The lines of the settings' texts that are made of several: the swap of two keys and the controls
// hint. Their words are rows of the text catalogue (texts/settings.inc).
namespace present {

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
