#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "game/message.h"
#include "present/language.h"

// Every text the player or a terminal sees, by id, with one column per language (UTF-8). The rows
// live in the topic files of present/texts/ (texts/all.inc lists them), each row
//
//   TEXT_ROW(Id, "Czech", "English", "German")
//
// with its columns in the order of kLanguages. Where a text takes numbers or names, its columns
// hold {1}, {2}, ... for them, each column the same ones, in the order its language needs.
// The build fails on a row with an empty or missing column, or with columns whose {n} differ.
namespace present {

enum class Text : uint16_t {
#define TEXT_ROW(id, ...) id,
#include "present/texts/all.inc"
#undef TEXT_ROW
};

// The text in the language, never empty.
std::string_view Say(Language language, Text text);

// The text with {1}, {2}, ... replaced by values[0], values[1], ...; a {n} without its value
// stays as it is.
std::string Say(Language language, Text text, std::initializer_list<std::string_view> values);

// A message's row, and its text.
Text TextOf(game::Message message);
std::string_view Say(Language language, game::Message message);

}  // namespace present
