#!/usr/bin/env bash
# The shell's measured goals, under Xvfb (no GPU: OpenGL runs in Mesa's software rasteriser),
# against two floors in the same run, both bare SDL2 programs presenting a 640 x 480 picture every
# 25 ms (tools/floor): `floor` through a GL renderer, `floor_surface` through the window surface.
#   CPU of the game in the menu and in play  <= 0.3 x the GL floor's
#   resident memory of the game              <= the surface floor's + 25 MB
#   first presented frame after start         <= the surface floor's + 60 ms
# CPU is the processes' own CPU time (every thread, from /proc/PID/task/*/schedstat), not wall
# time, so other work on the machine weighs less; still, each figure is the median of several
# rounds taken in turns (MEASURE_ROUNDS, default 3, of MEASURE_SECONDS each, default 6), and the
# first frame the median of MEASURE_STARTS starts each (default 7), given with the CPU time each
# program had used by then, which a busy machine sways less than the wall-clock figure.
# Also shows how close to their due times the ticks fire (tools/floor/tick_pace).
#   scripts/measure_shell.sh [BUILD_DIR]      (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/default}
[ -d "$build" ] || cmake --preset default >/dev/null
cmake --build "$build" -j 2 --target scrollin floor floor_surface tick_pace >/dev/null
game=$root/$build/app/scrollin
floor_gl=$root/$build/tools/floor/floor
floor_surface=$root/$build/tools/floor/floor_surface
tick_pace=$root/$build/tools/floor/tick_pace
seconds=${MEASURE_SECONDS:-6}
rounds=${MEASURE_ROUNDS:-3}
starts=${MEASURE_STARTS:-7}

work=$(mktemp -d)
display=":$((200 + $$ % 500))"
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r files "$work/"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display
unset SDL_VIDEODRIVER

# CPU time of every thread of process $1, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# CPU of process $1 over $seconds seconds of wall time, in percent of one core.
cpu_percent() {
  local a b t0 t1
  a=$(cpu_ns "$1"); t0=$(date +%s%N); sleep "$seconds"; b=$(cpu_ns "$1"); t1=$(date +%s%N)
  awk -v d=$((b - a)) -v w=$((t1 - t0)) 'BEGIN { printf "%.2f", 100 * d / w }'
}
# Starts a program in the work folder; sets pid and start (ms since the epoch).
launch() {
  rm -f "$work/err.txt"
  start=$(date +%s%3N)
  (cd "$work" && SCROLLIN_FIRST_FRAME_REPORT=1 exec "$@" 2>"$work/err.txt") &
  pid=$!
}
# Sets first (ms from start to the first presented frame, wall clock) and first_cpu (CPU ms the
# program had used by then: less swayed by the machine's other work).
first_frame() {
  for _ in $(seq 500); do
    grep -q '^first frame' "$work/err.txt" 2>/dev/null && break
    sleep 0.01
  done
  first=$(awk -v s="$start" '/^first frame/ { print $3 - s; exit }' "$work/err.txt")
  first_cpu=$(awk '/^first frame/ { print $4; exit }' "$work/err.txt")
}
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

starts_gl=""; starts_surface=""; starts_game=""; cpu_start_surface=""; cpu_start_game=""
for _ in $(seq "$starts"); do
  launch "$floor_gl"; first_frame; starts_gl+="$first "; stop
  launch "$floor_surface"; first_frame; starts_surface+="$first "; cpu_start_surface+="$first_cpu "; stop
  launch "$game"; first_frame; starts_game+="$first "; cpu_start_game+="$first_cpu "
  path=$(awk '/^first frame/ { print $5; exit }' "$work/err.txt"); stop
done

cpu_gl=""; cpu_surface=""; cpu_menu=""; cpu_play=""; rss_gl=""; rss_surface=""; rss_game=""
for _ in $(seq "$rounds"); do
  launch "$floor_gl"; sleep 2
  cpu_gl+="$(cpu_percent "$pid") "; rss_gl+="$(rss_kb "$pid") "; stop
  launch "$floor_surface"; sleep 2
  cpu_surface+="$(cpu_percent "$pid") "; rss_surface+="$(rss_kb "$pid") "; stop
  launch "$game"; sleep 2
  cpu_menu+="$(cpu_percent "$pid") "; rss_menu=$(rss_kb "$pid")
  window=$(xdotool search --onlyvisible --name '^scrollin' | head -1)
  xdotool windowfocus --sync "$window" key --window "$window" space
  sleep 0.3
  cpu_play+="$(cpu_percent "$pid") "; rss_play=$(rss_kb "$pid")
  rss_game+="$((rss_menu > rss_play ? rss_menu : rss_play)) "
  stop
done

# Pacing: how late the ticks fire against their due times (asleep in between, not polling).
(cd "$work" && "$tick_pace" 10 2>/dev/null)

m() { echo "$1" | median; }
echo "GL floor:      first frame $(m "$starts_gl") ms ($starts_gl), CPU $(m "$cpu_gl") % ($cpu_gl), RSS $(( $(m "$rss_gl") / 1024 )) MB"
echo "surface floor: first frame $(m "$starts_surface") ms ($starts_surface), $(m "$cpu_start_surface") ms of CPU, CPU $(m "$cpu_surface") % ($cpu_surface), RSS $(( $(m "$rss_surface") / 1024 )) MB"
echo "game (${path:-?}): first frame $(m "$starts_game") ms ($starts_game), $(m "$cpu_start_game") ms of CPU, CPU menu $(m "$cpu_menu") % ($cpu_menu), play $(m "$cpu_play") % ($cpu_play), RSS $(( $(m "$rss_game") / 1024 )) MB"
awk -v f="$(m "$cpu_gl")" -v mn="$(m "$cpu_menu")" -v p="$(m "$cpu_play")" -v rs="$(m "$rss_surface")" \
    -v rg="$(m "$rss_game")" -v fs="$(m "$starts_surface")" -v fg="$(m "$starts_game")" \
    -v cs="$(m "$cpu_start_surface")" -v cg="$(m "$cpu_start_game")" 'BEGIN {
  ok = 1
  printf "CPU menu / GL floor: %.2f (goal <= 0.3)\n", mn / f; if (mn > 0.3 * f) ok = 0
  printf "CPU play / GL floor: %.2f (goal <= 0.3)\n", p / f; if (p > 0.3 * f) ok = 0
  printf "RSS above surface floor: %.1f MB (goal <= 25)\n", (rg - rs) / 1024; if (rg - rs > 25 * 1024) ok = 0
  printf "first frame after surface floor: %d ms (goal <= 60)\n", fg - fs; if (fg - fs > 60) ok = 0
  printf "CPU used by the first frame above surface floor: %d ms\n", cg - cs
  print (ok ? "all goals met" : "GOAL MISSED"); exit !ok }'
