/*
 * Draws and measures text with SDL_ttf, keeping results so that repeated texts are not rendered or
 * shaped again. Draw and DrawOver build a key from everything that affects their rendered surface,
 * render on a miss and then blit; Measure does the same for widths. Each open Font holds one
 * TTF_Init count, which its destructor gives back after closing the font.
 */
#include "platform/font.h"
#include "game/printable.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <utility>

#include "platform/os/files.h"
#include "platform/sans_font.h"

namespace platform {
namespace {

// Applies to each of the three maps separately. A full map is emptied whole before the next
// insert, so no order of use is tracked.
constexpr size_t kCacheLimit = 256;

}  // namespace

Font Font::OpenSansSerif(int pixelSize) { return Font(SansSerifFontFile(), pixelSize); }

Font Font::OpenSansSerifBold(int pixelSize) {
  Font font(SansSerifFontFile(), pixelSize);
  // The style must be set before the first Measure or Draw, since the cache keys do not include
  // it.
  TTF_SetFontStyle(font.font_, TTF_STYLE_BOLD);
  return font;
}

Font::Font(const std::filesystem::path& file, int pixelSize) {
  if (TTF_Init() != 0) {
    throw LoadError(std::string("font: ") + TTF_GetError());
  }
  font_ = TTF_OpenFont(Utf8(file).c_str(), pixelSize);
  if (font_ == nullptr) {
    // The message is copied before TTF_Quit. The destructor does not run when a constructor
    // throws, so the init count is returned here.
    std::string error = TTF_GetError();
    TTF_Quit();
    throw LoadError("font '" + game::EscapeControls(Utf8(file)) + "': " + error);
  }
}

Font::~Font() {
  cache_.clear();
  overCache_.clear();
  if (font_ != nullptr) {
    TTF_CloseFont(font_);
    TTF_Quit();
  }
}

// The source is left with a null font_, so only the new object closes the font and calls TTF_Quit.
Font::Font(Font&& other) noexcept
    : font_(std::exchange(other.font_, nullptr)),
      cache_(std::move(other.cache_)),
      overCache_(std::move(other.overCache_)),
      widths_(std::move(other.widths_)) {}

TextExtent Font::Measure(std::string_view text) const {
  TextExtent extent{0, LineHeight()};
  std::string copy(text);
  if (copy.empty()) {
    return extent;
  }
  auto found = widths_.find(copy);
  if (found == widths_.end()) {
    int w = 0;
    int h = 0;
    // A text that cannot be measured counts as 0 wide, and that result is cached too.
    const int32_t width = TTF_SizeUTF8(font_, copy.c_str(), &w, &h) == 0 ? w : 0;
    if (widths_.size() >= kCacheLimit) {
      widths_.clear();
    }
    found = widths_.emplace(std::move(copy), width).first;
  }
  extent.width = found->second;
  return extent;
}

int32_t Font::LineHeight() const { return TTF_FontHeight(font_); }

void Font::Draw(Surface& target, int32_t x, int32_t y, std::string_view text, Rgb ink, Rgb paper) {
  std::string copy(text);
  if (copy.empty() || target.Empty()) {
    return;
  }
  std::string key = copy;
  key.push_back('\0');
  for (uint8_t channel : {ink.r, ink.g, ink.b, paper.r, paper.g, paper.b}) {
    key.push_back(static_cast<char>(channel));
  }
  // Cached pixels are already converted, so a target in another format needs its own entry.
  key += std::to_string(target.Sdl()->format->format);
  auto found = cache_.find(key);
  if (found == cache_.end()) {
    SDL_Surface* rendered =
        TTF_RenderUTF8_Shaded(font_, copy.c_str(), SDL_Color{ink.r, ink.g, ink.b, 255},
                              SDL_Color{paper.r, paper.g, paper.b, 255});
    if (rendered == nullptr) {
      // Nothing is cached on failure, so the next call tries again.
      return;
    }
    Surface shaded(rendered);
    if (cache_.size() >= kCacheLimit) {
      cache_.clear();
    }
    found = cache_.emplace(std::move(key), shaded.ConvertedLike(target)).first;
  }
  const Surface& cells = found->second;
  CopyKeyed(target, x, y, cells, PixelRect{0, 0, cells.Width(), cells.Height()}, std::nullopt);
}

// The key needs neither paper nor target format: the surface keeps its alpha, and SDL converts it
// while blending.
void Font::DrawOver(Surface& target, int32_t x, int32_t y, std::string_view text, Rgb ink) {
  std::string key(text);
  if (key.empty() || target.Empty()) {
    return;
  }
  key.push_back('\0');
  for (uint8_t channel : {ink.r, ink.g, ink.b}) {
    key.push_back(static_cast<char>(channel));
  }
  auto found = overCache_.find(key);
  if (found == overCache_.end()) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, std::string(text).c_str(),
                                                   SDL_Color{ink.r, ink.g, ink.b, 255});
    if (rendered == nullptr) {
      return;
    }
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
    if (overCache_.size() >= kCacheLimit) {
      overCache_.clear();
    }
    found = overCache_.emplace(std::move(key), Surface(rendered)).first;
  }
  // SDL reads only x and y here and writes the clipped rectangle back, hence a local copy.
  SDL_Rect at{x, y, 0, 0};
  SDL_BlitSurface(found->second.Sdl(), nullptr, target.Sdl(), &at);
}

}  // namespace platform
