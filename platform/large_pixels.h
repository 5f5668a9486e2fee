#pragma once

#include <cstdint>

struct SDL_Surface;

// Surfaces whose pixels the kernel may back with large pages: the back surface, the backdrops,
// the menu pictures.
namespace platform {

// A black surface as SDL_CreateRGBSurfaceWithFormat makes it, its pixels in a mapping of their
// own; null for a small surface, where such mappings are not made, or when the mapping fails
// (the caller then makes an ordinary one).
SDL_Surface* CreateLargeSurface(int32_t width, int32_t height, int bits, uint32_t format);

// Lets go of one holder of `s`; the last one frees the surface and, for a large one, its pixels.
void ReleaseSurface(SDL_Surface* s);

}  // namespace platform
