#pragma once

#include <cstdint>
#include <string>

#include "platform/surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The game's one window: a 640 x 480 picture shown in a window of that size or, full screen, on
// the desktop's own display mode scaled with its 4:3 shape kept (integer steps where they fit,
// black borders around). The display mode is never changed.
namespace platform {

// SDL's video subsystem, up for the lifetime of this object. The last SDL object of the
// program to go: its end shuts SDL down altogether, freeing the thread's SDL state too.
class VideoSystem {
 public:
  VideoSystem();  // throws std::runtime_error when video cannot start
  ~VideoSystem();
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
};

// Frees the SDL state of a thread of ours that used SDL (its error text), before it ends.
void EndSdlThread();

class Window {
 public:
  static constexpr int32_t kWidth = 640;
  static constexpr int32_t kHeight = 480;

  // A hidden, centred, fixed-size window with a vsync renderer. Throws std::runtime_error.
  explicit Window(const std::string& caption);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows the window and brings it to the front.
  void Raise();

  // The window's icon: `size` x `size` pixels of 8-bit RGBA, rows from the top (copied).
  void SetIcon(const uint8_t* rgba, int size);

  // Shows `picture` (16 or 32 bits, 640 x 480) and presents it, waiting for the vertical blank.
  void Display(const Surface& picture);
  // A picture laid over the shown one with its top left corner at (x, y) until taken away
  // (null); shown at once over the last picture (black before the first).
  void SetOverlay(const Surface* overlay, int32_t x, int32_t y);

  // Full screen on the desktop's mode with the pointer hidden, or back to the window at the
  // place it had before.
  void SetFullScreen(bool on);
  bool FullScreen() const { return fullScreen_; }

  // The window's id, to match events to it.
  uint32_t Id() const;

  // The drawing area changed size: choose the scaling again.
  void FitPicture();

 private:
  void Render();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint32_t textureFormat_ = 0;
  SDL_Texture* overlay_ = nullptr;
  int32_t overlayX_ = 0;
  int32_t overlayY_ = 0;
  bool fullScreen_ = false;
  int savedX_ = 0;
  int savedY_ = 0;
};

}  // namespace platform
