// The libFuzzer entry of one target, chosen when the program is built.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Target* const target = fuzz::FindTarget(SCROLLIN_FUZZ_TARGET);
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target '%s'\n", SCROLLIN_FUZZ_TARGET);
    std::abort();
  }
  // A CheckFailed escaping here ends the run like a crash, and libFuzzer keeps the input.
  target->check({data, size});
  return 0;
}
