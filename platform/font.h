#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/files.h"
#include "platform/surface.h"

typedef struct _TTF_Font TTF_Font;

// Text output in the game's one fixed style: a plain sans-serif font, drawn on an opaque
// background that covers exactly the text's character cells. Texts are UTF-8.
namespace platform {

struct TextExtent {
  int32_t width = 0;
  int32_t height = 0;
};

class Font {
 public:
  // The system's sans-serif font as fontconfig names it (DejaVu Sans by default), with an em of
  // `pixelSize` pixels. Throws LoadError when no font file can be found or opened.
  static Font OpenSansSerif(int pixelSize);
  // The same face drawn heavier, as the menu picture's lettering is: the font's own strokes
  // widened, so no second font file is needed (the web page packs one).
  static Font OpenSansSerifBold(int pixelSize);
  // A given TrueType file. Throws LoadError.
  Font(const std::filesystem::path& file, int pixelSize);
  ~Font();
  Font(Font&& other) noexcept;
  Font& operator=(Font&&) = delete;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Size of the cells that Draw covers: the text's advance width by the font's line height.
  // Empty text measures 0 wide.
  TextExtent Measure(std::string_view text) const;
  int32_t LineHeight() const;

  // Draws `text` with the top left corner of its first cell at (x, y), `ink` on `paper`, clipped
  // to the target. Empty text draws nothing.
  void Draw(Surface& target, int32_t x, int32_t y, std::string_view text, Rgb ink = {0, 0, 0},
            Rgb paper = {255, 255, 255});
  // Draws `text` in `ink` with smoothed edges straight over what the target holds: no paper.
  void DrawOver(Surface& target, int32_t x, int32_t y, std::string_view text, Rgb ink);

 private:
  TTF_Font* font_ = nullptr;
  // Rendered texts in the target's format; the status line repeats the same few texts each frame.
  std::unordered_map<std::string, Surface> cache_;
  // DrawOver's texts, with their coverage in the alpha channel.
  std::unordered_map<std::string, Surface> overCache_;
  // Measured widths: the status display measures its health text every frame, and shaping it
  // costs more than drawing it from the cache above.
  mutable std::unordered_map<std::string, int32_t> widths_;
};

}  // namespace platform
