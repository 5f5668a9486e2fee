#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. The game runs in build/run, which holds
# a copy of files/ (refreshed when the shipped data changes): a portable data folder, so playing
# never touches the repository's own files; saved games and records stay there between runs.
# Only the game is built (the play preset: no tests, benchmarks or tools).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
scrollin_install "${scrollin_packages[@]}"
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)" --target scrollin
bash scripts/play_sync.sh files build/run
cd build/run
exec ../play/app/scrollin "$@"
