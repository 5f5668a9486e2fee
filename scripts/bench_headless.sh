#!/usr/bin/env bash
# Ticks per CPU-second of a long headless run with drawing: every level's layout replaced by one
# long floor, Right held from the first game tick, so the courier walks through level after level
# (each build, each summary, more birds every time round the last level), every frame drawn on the
# back surface, no window, no audio device. CPU time (user + system) rather than wall time, so that
# other work on the machine weighs less; the CPU of start-up alone (--ticks 0) is taken out.
# Builds the release program (build/default) first. Goal: at least 8000 ticks per CPU-second.
#
#   bash scripts/bench_headless.sh [RUNS [TICKS]]     (default 5 runs, the median reported; 20000)
#   SCROLLIN_BUILD=build/other bash scripts/bench_headless.sh    (an existing release build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
ticks=${2:-20000}
if [ -n "${SCROLLIN_BUILD:-}" ]; then
  program=$(realpath "$SCROLLIN_BUILD")/app/scrollin
else
  cmake --preset default >/dev/null
  cmake --build --preset default --target scrollin -j "$(nproc)" >/dev/null
  program=$PWD/build/default/app/scrollin
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r files "$work/files"
# The floor: 90 platforms 64 pixels wide every 32 pixels (each overlapping the next by half) at
# the height of the start pad's top; the other slots far beyond the world's right end.
for layout in "$work"/files/souradnice*.ini; do
  awk 'function x(i) { return i < 90 ? 32 * i : 4000 + 10 * i }
    BEGIN {
      print "[X]"; for (i = 0; i < 251; i++) print "x" i "=" x(i)
      print "[Y]"; for (i = 0; i < 251; i++) print "y" i "=446"
      print "[X2]"; for (i = 0; i < 251; i++) print "x" i "=" x(i) + 64 }' >"$layout"
done
# Menu: down to "new game", choose it; then Right held to the end.
printf 'scrollin-replay 1\nseed 20261214\n0 K down\n2 K -\n3 K b2\n4 K -\n4 K right\n%s end\n' \
  "$ticks" >"$work/run.replay"

# CPU seconds (user + system) of the headless run with the given extra options, median of $runs.
median_cpu() {
  local i
  for ((i = 0; i < runs; i++)); do
    (cd "$work" && TIMEFORMAT='%U %S' && { time "$program" --headless --replay run.replay "$@" \
      >/dev/null 2>&1; } 2>&1) | awk '{ printf "%.3f\n", $1 + $2 }'
  done | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

whole=$(median_cpu)
startup=$(median_cpu --ticks 0)
echo "long run: $ticks ticks on a floor layout with Right held through the levels"
echo "median of $runs runs: whole run ${whole} CPU-s, start-up alone (--ticks 0) ${startup} CPU-s"
awk -v t="$ticks" -v w="$whole" -v s="$startup" 'BEGIN {
  r = t / (w - s)
  printf "after start-up: %.0f ticks per CPU-second (%.1f us of CPU per tick), goal >= 8000\n", r, 1e6 / r
  exit !(r >= 8000) }'
