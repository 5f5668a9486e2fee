#pragma once

#include <cstdint>

namespace present {

// The language of every text the player sees.
enum class Language : uint8_t { Czech, English };

}  // namespace present
