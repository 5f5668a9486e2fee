/*
 * Asks fontconfig which font file best matches "sans-serif"; LoadError is thrown when there is no
 * configuration or no file.
 */
#include "platform/sans_font.h"

#include <fontconfig/fontconfig.h>

#include "platform/files.h"

namespace platform {

std::filesystem::path SansSerifFontFile() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) {
    throw LoadError("fontconfig: no configuration");
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  // Both substitutions have to precede the match: the configuration's rules first, then defaults
  // for what is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::filesystem::path file;
  FcChar8* name = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch) {
    // The name belongs to match, so it is copied before match is destroyed.
    file = reinterpret_cast<const char*>(name);
  }
  if (match != nullptr) {
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (file.empty()) {
    throw LoadError("fontconfig: no sans-serif font");
  }
  return file;
}

}  // namespace platform
