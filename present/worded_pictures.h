#pragma once

#include <array>
#include <string>
#include <string_view>

#include "present/language.h"

// Pictures that carry words exist once for every language the game speaks. The game's own
// language keeps the plain name ("gameover.bmp"); every other language puts its code before the
// extension ("gameover_en.bmp"). The data generator writes them by this rule and the game reads
// them by it, so a new language needs no file names of its own.
namespace present {

// The worded pictures of the data folder, by their names in the game's own language.
inline constexpr std::array<std::string_view, 3> kWordedPictures = {"menu.jpg", "gameover.bmp",
                                                                    "finis.bmp"};

constexpr bool IsWordedPicture(std::string_view file) {
  for (std::string_view worded : kWordedPictures) {
    if (worded == file) {
      return true;
    }
  }
  return false;
}

// The file of `language` for the worded picture `file`.
inline std::string WordedPictureFile(std::string_view file, Language language) {
  if (LanguageIndex(language) == LanguageIndex(kGameLanguage)) {
    return std::string(file);
  }
  const size_t dot = file.rfind('.');
  std::string named(file.substr(0, dot));
  named += '_';
  named += AboutLanguage(language).code;
  if (dot != std::string_view::npos) {
    named += file.substr(dot);
  }
  return named;
}

}  // namespace present
