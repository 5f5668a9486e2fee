#pragma once

#include <cstdint>
#include <vector>

// The application icon: the courier of the game's sprites with a gift, standing in the snow on a
// rounded tile of the first level's sky.
namespace datagen {

// The icon at `size` x `size` pixels (16 to 256), 8-bit RGBA rows from the top; the tile's
// rounded corners are transparent. Sizes that divide 192 or are multiples of 64 come out crisp.
std::vector<uint8_t> IconRgba(int size);

}  // namespace datagen
