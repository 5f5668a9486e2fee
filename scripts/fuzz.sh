#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build (cmake --preset fuzz && cmake --build --preset fuzz) for
# a fixed time: `bash scripts/fuzz.sh [SECONDS]`, 20 seconds a target unless given. The seeds are
# fuzz/seeds, the game's data files, the golden replays and the kept inputs of fuzz/regressions.
# A crash or a broken check fails the run; its input lands in build/fuzz/crashes/TARGET/. Fix the
# fault, then keep the input in fuzz/regressions/TARGET, which the normal tests replay.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=build/fuzz

# Seed files of each target, as globs below the repository.
declare -A seeds=(
  [ini]="fuzz/seeds/ini/* files/*.ini"
  [integer]="fuzz/seeds/integer/*"
  [saved_game]="fuzz/seeds/ini/* files/*.ini"
  [replay]="fuzz/seeds/replay/* tests/golden/*.replay"
  [settings]="fuzz/seeds/settings/*"
  [bmp]="files/*.bmp files/level*/*.bmp"
  [jpeg]="files/*.jpg files/level*/*.jpg"
  [wav]="files/sounds/*.wav"
)
# Pictures and sounds need room for a whole header, palette and some pixels or samples.
declare -A maxLength=([bmp]=65536 [jpeg]=65536 [wav]=65536)

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
summary=()
for target in ini integer saved_game replay bmp jpeg wav settings; do
  program=$build/fuzz/fuzz_$target
  [ -x "$program" ] || { echo "no $program: build the fuzz preset first" >&2; exit 1; }
  seedDir=$build/seeds/$target
  rm -rf "$seedDir"
  mkdir -p "$seedDir" "$build/corpus/$target" "$build/crashes/$target"
  # Named by their whole path: the level folders hold files of the same names.
  # shellcheck disable=SC2086  # the globs are meant to expand
  for seed in ${seeds[$target]} fuzz/regressions/$target/*; do
    [ -f "$seed" ] && cp "$seed" "$seedDir/${seed//\//_}"
  done
  log=$build/fuzz_$target.log
  echo "=== fuzz $target, $seconds s ==="
  status=0
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${maxLength[$target]:-4096}" -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target/" \
    "$build/corpus/$target" "$seedDir" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
  summary+=("$target: ${runs:-?} runs in $seconds s (${speed:-?}/s), ${coverage:-no coverage line}")
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    tail -n 40 "$log"
  fi
done
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets failed: ${failed[*]} (inputs in $build/crashes/)" >&2
  exit 1
fi
