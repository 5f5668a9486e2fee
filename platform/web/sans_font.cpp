#include "platform/sans_font.h"

namespace platform {

// No fontconfig in the browser: the page packs the font at the path the build names.
std::filesystem::path SansSerifFontFile() { return SCROLLIN_WEB_FONT; }

}  // namespace platform
