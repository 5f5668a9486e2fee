#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a normal GCC build, a clang build
# (both with warnings as errors) and one under AddressSanitizer and UndefinedBehaviorSanitizer.
# The GCC build runs everything, the Debian package's build and check included; the clang build
# leaves out the tests labelled slow, which test the packaging rather than the compiler's code.
# Locally, `ctest --preset default -LE slow` leaves them out too.
# Then it runs each fuzz target of the file readers for 20 seconds, and last the web build's
# tests (scripts/web_test.sh: the golden replays under node, the page in headless Chromium).
# First of all it checks that the C++ files keep the house style.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
scrollin_install "${scrollin_packages[@]}" "${scrollin_test_packages[@]}"
bash scripts/check_format.sh
jobs=$(nproc)
for preset in default clang asan; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if [ "$preset" = clang ]; then
    # The data generator built by clang writes some pictures (a JPEG at least) with other bytes
    # than the shipped ones, which GCC made; until it writes the same under both, that comparison
    # runs in the GCC and sanitizer builds only.
    ctest --preset "$preset" -j "$jobs" -LE slow \
      -E 'DataFiles.GeneratorWritesTheSameFilesEveryTimeAndTheShippedOnes'
  else
    ctest --preset "$preset" -j "$jobs"
  fi
done
echo "=== fuzz build ==="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
bash scripts/fuzz.sh 20
echo "=== web build ==="
bash scripts/web_test.sh
