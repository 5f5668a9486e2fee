#pragma once

#include <cstdint>
#include <string>

#include "platform/picture_fit.h"
#include "platform/scaler.h"
#include "platform/surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
union SDL_Event;

// The game's one window: a 640 x 480 picture shown in a resizable window or, full screen, on the
// desktop's own display mode, scaled with its 4:3 shape kept and black borders around
// (PlacePicture). The display mode is never changed.
//
// Two ways to put the picture on the screen, with the same results: an accelerated renderer
// presenting with vsync, and the window's own surface (the picture copied into the window system's
// shared memory). Where OpenGL would run on the processor (no GPU, or Mesa's software
// rasteriser), the renderer costs several milliseconds of CPU a frame and tens of megabytes for
// nothing; the window surface costs a copy.
namespace platform {

enum class PresentPath : uint8_t {
  Automatic,  // the renderer on a real GPU, else the window surface
  Gpu,        // always the renderer (SDL's own software renderer where none other starts)
  Surface,    // always the window surface
};

// How the window starts.
struct WindowSetup {
  int32_t scale = 0;  // the window's size in pictures; 0: the largest that fits the desktop
  bool fullScreen = false;
  FullscreenScaling scaling = FullscreenScaling::Sharp;
  // The scale was asked for by name (the command line): say on standard error when the desktop
  // has no room for it and a smaller one is taken.
  bool sayIfLowered = false;
};

// SDL's video subsystem, up for the lifetime of this object. The last SDL object of the
// program to go: its end shuts SDL down altogether, freeing the thread's SDL state too.
class VideoSystem {
 public:
  VideoSystem();  // throws std::runtime_error when video cannot start
  ~VideoSystem();
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
};

class Window {
 public:
  static constexpr int32_t kWidth = 640;
  static constexpr int32_t kHeight = 480;

  // A hidden, centred, resizable window `scale` times the picture's size, at most the largest
  // multiple that fits the desktop's usable area (0: that one), presenting by `path`. Throws
  // std::runtime_error.
  explicit Window(const std::string& caption, PresentPath path = PresentPath::Automatic,
                  int32_t scale = 1);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows the window and brings it to the front. The first time, once the window system has
  // framed it, its size is lowered if the frame does not fit after all and it is centred again.
  void Raise();

  // The window's icon: `size` x `size` pixels of 8-bit RGBA, rows from the top (copied).
  void SetIcon(const uint8_t* rgba, int size);

  // Shows `picture` (16 or 32 bits, 640 x 480) and presents it, waiting for the vertical blank.
  void Display(const Surface& picture);
  // A picture laid over the shown one with its top left corner at (x, y) until taken away
  // (null); shown at once over the last picture (black before the first).
  void SetOverlay(const Surface* overlay, int32_t x, int32_t y);

  // Full screen on the desktop's mode with the pointer hidden (unless SetPointerInFullScreen
  // says otherwise), or back to the window at the place and size it had before.
  void SetFullScreen(bool on);
  bool FullScreen() const { return fullScreen_; }
  // Whether the mouse pointer shows in full screen, where the game hides it (the level editor
  // needs it there); taken at once.
  void SetPointerInFullScreen(bool shown);

  // The window's size as a multiple of the picture (at least 1, at most LargestScale()), at once
  // and centred with its frame on the usable area, or on leaving full screen when full screen
  // now.
  void SetScale(int32_t scale);
  int32_t Scale() const { return scale_; }
  // How the picture fills an area larger than itself, from the next picture on.
  void SetScaling(FullscreenScaling scaling);
  FullscreenScaling Scaling() const { return scaling_; }
  void SetCaption(const std::string& caption);

  // The largest multiple of the picture that fits, frame included, the usable area of the
  // window's display (at least 1).
  int32_t LargestScale() const;
  // Where the picture lies in the drawing area now, in drawing-area pixels.
  const PictureArea& Area() const { return area_; }

  // The window's id, to match events to it.
  uint32_t Id() const;

  // True when the picture goes through the window surface, false through the renderer.
  bool UsesSurface() const { return renderer_ == nullptr; }

  // The drawing area changed size: choose the scaling again.
  void FitPicture();
  // The window system lost what the window showed: show it again (window surface only; the
  // renderer's next present does it there).
  void Refresh();

  // A mouse position in window pixels as picture pixels, on both paths. Positions on the black
  // borders lie outside 0..639 x 0..479.
  void ToPicture(int32_t& x, int32_t& y) const;

 private:
  SDL_Window* OpenSdlWindow() const;
  // The usable area of the window's display and the frame's extents round the drawing area (0
  // while the window system has not told them).
  struct Room {
    int x = 0;
    int y = 0;
    int width = kWidth;
    int height = kHeight;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
  };
  bool RoomHere(Room& room) const;
  // Where a drawing area w x h goes for its frame to stand in the middle of the room (at its top
  // left corner where it cannot fit, so the title bar stays reachable).
  static void Centred(const Room& room, int w, int h, int& x, int& y);
  // Lowers the scale to what fits and puts the window, frame and all, in the middle of the usable
  // area (its top left corner where it cannot fit at all, so the title bar stays reachable).
  void FitOnScreen();
  bool OpenRenderer(PresentPath path);
  void Render();
  // Window surface path.
  SDL_Surface* Target();
  void DrawScaled(SDL_Surface* target, SDL_Surface* picture, int32_t x, int32_t y, Scaler& scaler);
  void DrawOverlay(SDL_Surface* target);
  void RestoreUnderOverlay(SDL_Surface* target);
  // The window pixels a rectangle of picture pixels covers, rounded outwards.
  SDL_Rect Covered(int32_t x, int32_t y, int32_t w, int32_t h) const;
  // Window surface path, at 1x (window_lend.cpp): the picture's pixels kept in the window
  // surface itself, so that what is drawn into the picture is there without a copy.
  void LendIfUnscaled(const Surface& picture, SDL_Surface* target);
  bool Lent(const SDL_Surface* picture, const SDL_Surface* target) const;
  void TakeBack();
  void ForgetLent();
  static int WatchEvent(void* window, SDL_Event* event);

  std::string caption_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint32_t textureFormat_ = 0;
  SDL_Texture* overlay_ = nullptr;
  int32_t overlayX_ = 0;
  int32_t overlayY_ = 0;
  bool fullScreen_ = false;
  bool pointerInFullScreen_ = false;
  bool shown_ = false;
  int savedX_ = 0;
  int savedY_ = 0;
  int savedW_ = kWidth;
  int savedH_ = kHeight;
  int32_t scale_ = 1;  // the window's size in pictures, out of full screen
  FullscreenScaling scaling_ = FullscreenScaling::Sharp;
  PictureArea area_{0, 0, kWidth, kHeight, 1};  // in the drawing area's pixels

  // Window surface path: the surface last made ready (cleared to black), the overlay and the
  // window pixels it covers.
  SDL_Surface* readyTarget_ = nullptr;
  // The surface's borders were cleared since the last update: the next update shows the whole
  // surface, not only the picture's area, or the window keeps what its borders showed before.
  bool bordersChanged_ = false;
  int readyWidth_ = 0;
  int readyHeight_ = 0;
  Surface overlayPicture_;
  Scaler pictureScaler_;
  Scaler overlayScaler_;
  Surface under_;
  int underX_ = 0;
  int underY_ = 0;
  // The picture whose pixels are lent to the window surface (empty when none), and where its own
  // pixels are meanwhile.
  Surface lent_;
  void* lentHome_ = nullptr;
};

}  // namespace platform
