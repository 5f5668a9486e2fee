#include "platform/large_pixels.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// Large surfaces map their own pixels where the kernel may back them with large pages.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define SCROLLIN_MAPPED_PIXELS 1
#else
#define SCROLLIN_MAPPED_PIXELS 0
#endif

namespace platform {

#if SCROLLIN_MAPPED_PIXELS
namespace {

// Pixels of the large surfaces (the back surface, the backdrops, the menu pictures) live in
// memory of their own that the kernel may back with 2 MiB pages. Fresh memory is paid for page by
// page on first touch, and in a virtual machine each 4 KiB fault costs around 10 us: a backdrop
// alone took 9 ms of faults at start-up, against 2 ms to decode it. With large pages it is a
// handful of faults. Without them (transparent huge pages switched off) nothing is lost: the
// mapping is as good as the allocator's.
constexpr size_t kLargePage = size_t{2} << 20;
constexpr size_t kLargePixelsFrom = size_t{1} << 20;

// Hung on SDL_Surface::userdata of a surface whose pixels are such a mapping. Nothing else in the
// game sets userdata, so a surface that has one is one of these.
struct MappedPixels {
  void* base = nullptr;
  size_t length = 0;
};

// Zeroed pixels for `bytes` bytes, starting on a large-page boundary; null when the mapping fails.
MappedPixels* MapLargePixels(size_t bytes) {
  const size_t length = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  // Mapped one large page more than needed and trimmed, so that the start is aligned.
  void* raw = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) {
    return nullptr;
  }
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
  if (aligned > start) {
    munmap(raw, aligned - start);
  }
  const uintptr_t end = start + length + kLargePage;
  if (end > aligned + length) {
    munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
  }
  void* base = reinterpret_cast<void*>(aligned);
  madvise(base, length, MADV_HUGEPAGE);  // advice only: a kernel without it ignores it
  return new MappedPixels{base, length};
}

}  // namespace

SDL_Surface* CreateLargeSurface(int32_t width, int32_t height, int bits, uint32_t format) {
  // SDL's own pitch rule: whole bytes a row, rounded up to 4.
  const size_t pitch =
      (static_cast<size_t>(width) * static_cast<size_t>(bits / 8) + 3) & ~size_t{3};
  if (pitch > static_cast<size_t>(INT32_MAX) ||
      (height > 0 && pitch > SIZE_MAX / static_cast<size_t>(height))) {
    return nullptr;  // SDL refuses these itself
  }
  const size_t bytes = pitch * static_cast<size_t>(height);
  if (bytes < kLargePixelsFrom) {
    return nullptr;
  }
  MappedPixels* pixels = MapLargePixels(bytes);
  if (pixels == nullptr) {
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels->base, width, height, bits,
                                                      static_cast<int>(pitch), format);
  if (s == nullptr) {
    munmap(pixels->base, pixels->length);
    delete pixels;
    return nullptr;
  }
  s->userdata = pixels;
  return s;
}
#else
SDL_Surface* CreateLargeSurface(int32_t, int32_t, int, uint32_t) { return nullptr; }
#endif

void ReleaseSurface(SDL_Surface* s) {
#if SCROLLIN_MAPPED_PIXELS
  if (s->refcount == 1 && (s->flags & SDL_PREALLOC) != 0 && s->userdata != nullptr) {
    auto* pixels = static_cast<MappedPixels*>(s->userdata);
    SDL_FreeSurface(s);
    munmap(pixels->base, pixels->length);
    delete pixels;
    return;
  }
#endif
  SDL_FreeSurface(s);
}

}  // namespace platform
