#include "editor/layout_file.h"

#include <string>
#include <system_error>

namespace editor {

std::string LayoutText(const Layout& layout) {
  std::string text;
  // One section per value, in the order the shipped files have them; the key of [Y] is y<i>, of
  // the other two x<i>, which is what the level build looks up.
  const struct {
    const char* section;
    char key;
    int32_t game::PlatformSpan::*value;
  } kSections[] = {
      {"X", 'x', &game::PlatformSpan::X},
      {"Y", 'y', &game::PlatformSpan::Y},
      {"X2", 'x', &game::PlatformSpan::X2},
  };
  for (const auto& section : kSections) {
    text += text.empty() ? "[" : "\n[";
    text += section.section;
    text += "]\n";
    // Every slot, empty ones too: a missing key reads as 0, and an empty slot at 0 still has its
    // gift in view at the picture's top left corner, where the player can even pick it up.
    for (int i = 0; i < game::kPlatformSlots; ++i) {
      text +=
          section.key + std::to_string(i) + "=" + std::to_string(layout[i].*section.value) + "\n";
    }
  }
  return text;
}

bool SaveLayout(platform::FileWriter& files, const std::filesystem::path& path,
                const Layout& layout) {
  return files.Replace(path, LayoutText(layout));
}

Layout LoadLayout(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec) ? level::ReadLayout(path) : EmptyLayout();
}

}  // namespace editor
