#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

// The fuzz targets' checks, one a file reader. Each takes any bytes and throws CheckFailed when
// the reader breaks one of its promises (beyond crashing, which the sanitizers catch). The
// libFuzzer programs run them; the normal tests replay the inputs kept in fuzz/regressions.
namespace fuzz {

class CheckFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct Target {
  const char* name;  // also the folder of its seeds and kept inputs
  void (*check)(std::span<const uint8_t> data);
};

// Every target, in a fixed order.
std::span<const Target> Targets();

// The target of that name, or nullptr.
const Target* FindTarget(std::string_view name);

}  // namespace fuzz
