#!/usr/bin/env bash
# The shell's measured goals, under Xvfb (no GPU: OpenGL runs in Mesa's software rasteriser) with
# openbox on a 2560 x 1600 screen, against two floors in the same run at the same window size,
# both bare SDL2 programs presenting every 25 ms (tools/floor): `floor` a 640 x 480 picture
# through a GL renderer, `floor_surface` writing the whole of its window surface.
# The game presents through its window surface (--renderer surface), in a window 1, 2 and 3 times
# the picture and full screen, sharp (whole steps: 3 here, with borders) and fit (2133 x 1600):
#   CPU of the game in the menu and in play  <= 1.5 x the surface floor's at 1x,
#                                            <= 2 x at 2x, 3x and full screen
#   resident memory of the game              <= the surface floor's + 20 MB, at every size
# and at 1x, as before:
#   CPU of the game in the menu and in play  <= 0.3 x the GL floor's
#   first presented frame after start        <= the surface floor's + 60 ms
# CPU is the processes' own CPU time (every thread, from /proc/PID/task/*/schedstat), not wall
# time, so other work on the machine weighs less; still, each figure is the median of several
# rounds taken in turns (MEASURE_ROUNDS, default 3, of MEASURE_SECONDS each, default 5), and the
# first frame the median of MEASURE_STARTS starts each (default 7), given with the CPU time each
# program had used by then, which a busy machine sways less than the wall-clock figure.
# MEASURE_SIZES picks sizes (default "1x 2x 3x full-sharp full-fit"), MEASURE_DISPLAY the Xvfb
# display (default one numbered after the script's process).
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
seconds=${MEASURE_SECONDS:-5}
rounds=${MEASURE_ROUNDS:-3}
starts=${MEASURE_STARTS:-7}
sizes=${MEASURE_SIZES:-1x 2x 3x full-sharp full-fit}

work=$(mktemp -d)
display=${MEASURE_DISPLAY:-":$((200 + $$ % 500))"}
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r files "$work/"
# The game's settings and saves stay in the work folder, never the player's.
mkdir -p "$work/home" "$work/user"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
printf '[settings]\nscaling=sharp\n' >"$work/sharp.ini"
printf '[settings]\nscaling=fit\n' >"$work/fit.ini"
Xvfb "$display" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display
unset SDL_VIDEODRIVER
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5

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
m() { echo "$1" | median; }

# The floors' arguments and the game's for a size.
floor_args() {
  case $1 in
    1x) echo "640 480" ;; 2x) echo "1280 960" ;; 3x) echo "1920 1440" ;; full-*) echo fullscreen ;;
  esac
}
game_args() {
  local common=(--renderer surface --user-dir "$work/user")
  case $1 in
    1x) echo "${common[*]} --scale 1 --settings $work/sharp.ini" ;;
    2x) echo "${common[*]} --scale 2 --settings $work/sharp.ini" ;;
    3x) echo "${common[*]} --scale 3 --settings $work/sharp.ini" ;;
    full-sharp) echo "${common[*]} --fullscreen --settings $work/sharp.ini" ;;
    full-fit) echo "${common[*]} --fullscreen --settings $work/fit.ini" ;;
  esac
}

starts_gl=""; starts_surface=""; starts_game=""; cpu_start_surface=""; cpu_start_game=""
for _ in $(seq "$starts"); do
  launch "$floor_gl"; first_frame; starts_gl+="$first "; stop
  launch "$floor_surface"; first_frame; starts_surface+="$first "; cpu_start_surface+="$first_cpu "; stop
  # shellcheck disable=SC2046
  launch "$game" $(game_args 1x); first_frame; starts_game+="$first "; cpu_start_game+="$first_cpu "
  path=$(awk '/^first frame/ { print $5; exit }' "$work/err.txt"); stop
done

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
results=$work/results.txt
: >"$results"
for size in $sizes; do
  cpu_gl=""; cpu_surface=""; cpu_menu=""; cpu_play=""; rss_gl=""; rss_surface=""; rss_game=""
  for _ in $(seq "$rounds"); do
    # shellcheck disable=SC2046
    launch "$floor_gl" $(floor_args "$size"); sleep 2
    cpu_gl+="$(cpu_percent "$pid") "; rss_gl+="$(rss_kb "$pid") "; stop
    # shellcheck disable=SC2046
    launch "$floor_surface" $(floor_args "$size"); sleep 2
    cpu_surface+="$(cpu_percent "$pid") "; rss_surface+="$(rss_kb "$pid") "; stop
    # shellcheck disable=SC2046
    launch "$game" $(game_args "$size"); sleep 2
    cpu_menu+="$(cpu_percent "$pid") "; rss_menu=$(rss_kb "$pid")
    window=$(xdotool search --onlyvisible --name '^scrollin' | head -1)
    xdotool windowfocus --sync "$window" key --window "$window" space
    sleep 0.3
    cpu_play+="$(cpu_percent "$pid") "; rss_play=$(rss_kb "$pid")
    rss_game+="$((rss_menu > rss_play ? rss_menu : rss_play)) "
    stop
  done
  echo "$size $(m "$cpu_gl") $(m "$rss_gl") $(m "$cpu_surface") $(m "$rss_surface") $(m "$cpu_menu") $(m "$cpu_play") $(m "$rss_game")" >>"$results"
  echo "$size: GL floor CPU $cpu_gl; surface floor CPU $cpu_surface; game menu $cpu_menu, play $cpu_play"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Pacing: how late the ticks fire against their due times (asleep in between, not polling).
(cd "$work" && "$tick_pace" 10 2>/dev/null)

echo "first frame (1x): GL floor $(m "$starts_gl") ms ($starts_gl); surface floor $(m "$starts_surface") ms ($starts_surface), $(m "$cpu_start_surface") ms of CPU; game (${path:-?}) $(m "$starts_game") ms ($starts_game), $(m "$cpu_start_game") ms of CPU"
awk -v fs="$(m "$starts_surface")" -v fg="$(m "$starts_game")" \
    -v cs="$(m "$cpu_start_surface")" -v cg="$(m "$cpu_start_game")" '
BEGIN {
  ok = 1
  printf "| size | GL floor CPU, RSS | surface floor CPU, RSS | game menu CPU | game play CPU | game RSS | menu, play / surface floor (goal) | RSS above surface floor (goal <= 20 MB) |\n"
  printf "|---|---|---|---|---|---|---|---|\n"
}
{
  size = $1; gl = $2; rgl = $3; fl = $4; rfl = $5; mn = $6; pl = $7; rg = $8
  goal = size == "1x" ? 1.5 : 2
  base = fl > 0 ? fl : 0.01
  printf "| %s | %.2f %%, %d MB | %.2f %%, %d MB | %.2f %% | %.2f %% | %d MB | %.2f, %.2f (<= %.1f) | %.1f MB |\n",
    size, gl, rgl / 1024, fl, rfl / 1024, mn, pl, rg / 1024, mn / base, pl / base, goal, (rg - rfl) / 1024
  if (mn > goal * fl || pl > goal * fl) { ok = 0; print "  GOAL MISSED: CPU at " size }
  if (rg - rfl > 20 * 1024) { ok = 0; print "  GOAL MISSED: RSS at " size }
  if (size == "1x") {
    printf "  1x: CPU menu / GL floor %.2f, play / GL floor %.2f (goal <= 0.3)\n", mn / gl, pl / gl
    if (mn > 0.3 * gl || pl > 0.3 * gl) { ok = 0; print "  GOAL MISSED: CPU against the GL floor" }
  }
}
END {
  printf "first frame after surface floor: %d ms (goal <= 60)\n", fg - fs; if (fg - fs > 60) ok = 0
  printf "CPU used by the first frame above surface floor: %d ms\n", cg - cs
  print (ok ? "all goals met" : "GOAL MISSED"); exit !ok
}' "$results"
