#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build and one under
# AddressSanitizer and UndefinedBehaviorSanitizer; then runs each fuzz target of the file readers
# for 20 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
scrollin_install "${scrollin_packages[@]}" "${scrollin_test_packages[@]}"
jobs=$(nproc)
for preset in default asan; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "=== fuzz build ==="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
bash scripts/fuzz.sh 20
