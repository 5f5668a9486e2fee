#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a normal GCC build and a clang build
# under AddressSanitizer and UndefinedBehaviorSanitizer (both with warnings as errors). The GCC
# build runs everything, the Debian package's build and check included; the clang build leaves
# out the tests labelled slow, which test the packaging rather than the compiler's code.
# Locally, `ctest --preset default -LE slow` leaves them out too.
# Then it runs each fuzz target of the file readers for 20 seconds, the web build's tests
# (scripts/web_test.sh: the golden replays under node, the page in headless Chromium) and last the
# Windows build's (scripts/windows_test.sh: its tests, goldens and packages under Wine).
# First of all it checks that the C++ files keep the house style. Every stage is timed.
# Compilers run through ccache, and the web and Windows libraries are built once per machine
# (~/.cache/scrollin), so a second run on the same machine takes a fraction of the first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
scrollin_install "${scrollin_packages[@]}" "${scrollin_test_packages[@]}"
export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
bash scripts/check_format.sh
jobs=$(nproc)
for preset in default asan; do
  echo "=== $preset build ==="
  time {
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    if [ "$preset" = asan ]; then
      # The data generator built by clang writes some pictures (a JPEG at least) with other
      # bytes than the shipped ones, which GCC made; until it writes the same under both, that
      # comparison runs in the GCC build only.
      ctest --preset "$preset" -j "$jobs" -LE slow \
        -E 'DataFiles.GeneratorWritesTheSameFilesEveryTimeAndTheShippedOnes'
    else
      ctest --preset "$preset" -j "$jobs"
    fi
  }
done
echo "=== fuzz build ==="
time {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  bash scripts/fuzz.sh 20
}
echo "=== web build ==="
time bash scripts/web_test.sh
echo "=== Windows build ==="
time bash scripts/windows_test.sh
