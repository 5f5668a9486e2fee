#pragma once

#include <filesystem>

namespace platform {

// The file of the sans-serif font the game writes with: the system's (fontconfig's choice) on
// Linux, the one packed with the page in a browser, the one shipped beside the program on
// Windows. Throws LoadError when there is none.
std::filesystem::path SansSerifFontFile();

}  // namespace platform
