#pragma once

#include <cstdint>
#include <string_view>

// The messages the rules and the level subsystem show in a box. They are raised by id; the
// presentation's text catalogue holds their words in every language.
namespace game {

enum class Message : uint8_t {
  NothingToSave,    // a save before the first level
  SaveFailed,       // the saved game's file could not be written
  PicturesDamaged,  // a picture of the catalogue could not be read
  SoundsDamaged,    // a sound of the catalogue could not be read
};

// The id as the recording services write it: "NothingToSave". A switch, so that a message
// added without its name does not compile.
constexpr std::string_view MessageName(Message message) {
  switch (message) {
    case Message::NothingToSave:
      return "NothingToSave";
    case Message::SaveFailed:
      return "SaveFailed";
    case Message::PicturesDamaged:
      return "PicturesDamaged";
    case Message::SoundsDamaged:
      return "SoundsDamaged";
  }
  return "?";
}

}  // namespace game
