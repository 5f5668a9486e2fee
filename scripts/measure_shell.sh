#!/usr/bin/env bash
# The shell's measured goals, under Xvfb, against the floor (tools/floor: a bare SDL2 program
# presenting a 640 x 480 picture every 25 ms): CPU of the game in the menu and in play at most
# 1.3 times the floor's, resident memory at most the floor's + 25 MB, the first menu frame at
# most 150 ms later than the floor's first frame (median of seven starts each, taken in turns so
# that the machine's other work weighs on both alike).
# Also shows how close to their due times the ticks fire (tools/floor/tick_pace).
#   scripts/measure_shell.sh [BUILD_DIR]      (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/default}
[ -d "$build" ] || cmake --preset default >/dev/null
cmake --build "$build" -j 2 --target scrollin floor tick_pace >/dev/null
game=$root/$build/shell/scrollin
floor=$root/$build/tools/floor/floor
tick_pace=$root/$build/tools/floor/tick_pace
seconds=${MEASURE_SECONDS:-6}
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
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# CPU of process $1 over $seconds seconds, in percent of one core.
cpu_percent() {
  local a b
  a=$(cpu_ticks "$1"); sleep "$seconds"; b=$(cpu_ticks "$1")
  awk -v d=$((b - a)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / t / s }'
}
# Starts a program in the work folder; sets pid and start (ms since the epoch).
launch() {
  rm -f "$work/err.txt"
  start=$(date +%s%3N)
  (cd "$work" && SCROLLIN_FIRST_FRAME_REPORT=1 exec "$@" 2>"$work/err.txt") &
  pid=$!
}
first_frame_ms() {
  for _ in $(seq 200); do
    grep -q '^first frame' "$work/err.txt" 2>/dev/null && break
    sleep 0.01
  done
  awk -v s="$start" '/^first frame/ { print $3 - s; exit }' "$work/err.txt"
}
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

starts_floor=""; starts_game=""
for _ in $(seq "$starts"); do
  launch "$floor"; starts_floor+="$(first_frame_ms) "; stop
  launch "$game"; starts_game+="$(first_frame_ms) "; stop
done
first_floor=$(echo $starts_floor | median)
first_game=$(echo $starts_game | median)

launch "$floor"; sleep 2
cpu_floor=$(cpu_percent "$pid"); rss_floor=$(rss_kb "$pid"); stop

launch "$game"; sleep 2
cpu_menu=$(cpu_percent "$pid"); rss_menu=$(rss_kb "$pid")
window=$(xdotool search --onlyvisible --name '^scrollin' | head -1)
xdotool windowfocus --sync "$window" key --window "$window" space
sleep 0.3
cpu_play=$(cpu_percent "$pid"); rss_play=$(rss_kb "$pid")
stop

# Pacing: how late the ticks fire against their due times (asleep in between, not polling).
(cd "$work" && "$tick_pace" 10 2>/dev/null)

echo "floor: first frame ${first_floor} ms after start (${starts_floor% }), CPU ${cpu_floor} %, RSS $((rss_floor / 1024)) MB"
echo "game:  first frame ${first_game} ms after start (${starts_game% }), CPU menu ${cpu_menu} %, CPU play ${cpu_play} %, RSS menu $((rss_menu / 1024)) MB, play $((rss_play / 1024)) MB"
awk -v f="$cpu_floor" -v m="$cpu_menu" -v p="$cpu_play" -v rf="$rss_floor" -v rm="$rss_menu" \
    -v rp="$rss_play" -v ff="$first_floor" -v fg="$first_game" 'BEGIN {
  ok = 1
  printf "CPU menu / floor: %.2f (goal <= 1.3)\n", m / f; if (m > 1.3 * f) ok = 0
  printf "CPU play / floor: %.2f (goal <= 1.3)\n", p / f; if (p > 1.3 * f) ok = 0
  rmax = (rm > rp ? rm : rp)
  printf "RSS above floor: %.1f MB (goal <= 25)\n", (rmax - rf) / 1024; if (rmax - rf > 25 * 1024) ok = 0
  printf "first frame after floor: %d ms (goal <= 150)\n", fg - ff; if (fg - ff > 150) ok = 0
  print (ok ? "all goals met" : "GOAL MISSED"); exit !ok }'
