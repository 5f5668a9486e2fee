#!/usr/bin/env bash
# Ticks per second of a headless run: the golden replay that plays level 0 along the route
# finder's route, every menu and game frame drawn on the back surface, no window, no audio
# device. Builds the release program (build/default) first. Goal: at least 1000 ticks a second.
#
#   bash scripts/bench_headless.sh [RUNS]     (default 5; the median run is reported)
#   SCROLLIN_BUILD=build/other bash scripts/bench_headless.sh    (an existing release build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
replay=tests/golden/level0_route.replay
if [ -n "${SCROLLIN_BUILD:-}" ]; then
  program=$(realpath "$SCROLLIN_BUILD")/shell/scrollin
else
  cmake --preset default >/dev/null
  cmake --build --preset default --target scrollin -j "$(nproc)" >/dev/null
  program=$PWD/build/default/shell/scrollin
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r files "$work/files"
cp "$replay" "$work/run.replay"
ticks=$(awk '$2 == "end" { print $1 }' "$replay")

# Wall time in microseconds of the headless run with the given extra options, median of $runs.
median_us() {
  local times=() i start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    (cd "$work" && "$program" --headless --replay run.replay "$@" >/dev/null)
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

whole=$(median_us)
startup=$(median_us --ticks 0)
echo "replay: $replay ($ticks ticks: menu, new game, level 0 along its route, the summary, level 1's first frame)"
echo "median of $runs runs: whole run $((whole / 1000)) ms, start-up alone (--ticks 0) $((startup / 1000)) ms"
awk -v t="$ticks" -v w="$whole" -v s="$startup" 'BEGIN {
  printf "whole run:         %.0f ticks per second\n", t / (w / 1e6)
  printf "after start-up:    %.0f ticks per second (%.3f ms per tick)\n", t / ((w - s) / 1e6), (w - s) / 1e3 / t
}'
