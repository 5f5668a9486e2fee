#!/usr/bin/env bash
# Under a tight memory limit the game ends with one line and status 1, never with an uncaught
# exception (an abort, status 134):
#   out_of_memory_test.sh PROGRAM SOURCE_DIR
# A headless replay runs under a range of address-space limits, from below what the program's
# libraries need to above what the whole run needs. Other endings are not judged: status 127 is
# the loader's, before the game runs, fontconfig itself crashes at some limits while it reads
# its configuration (a segmentation fault inside FcInitLoadConfigAndFonts), and GLib aborts when
# its own malloc fails. At least one run must
# have met the shortage inside the game, or the range shows nothing.
set -euo pipefail
program=$(realpath "$1")
source=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/fontcache"
# fontconfig run short of memory writes what little it read as the font cache; for root that is
# the machine's own (/var/cache/fontconfig), and every later program would then miss fonts. The
# game here gets a configuration whose only cache is the scratch folder's.
cat >"$scratch/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>$scratch/fontcache</cachedir>
</fontconfig>
EOF
short=0
for limit in $(seq 16000 500 80000); do
  set +e
  (ulimit -v "$limit" &&
    cd "$scratch" &&
    exec env HOME="$scratch/home" TMPDIR="$scratch" FONTCONFIG_FILE="$scratch/fonts.conf" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$program" --headless --replay "$source/tests/golden/menu_choose.replay" \
      --data "$source/files" >/dev/null 2>"$scratch/err.txt")
  status=$?
  set -e
  # An abort is judged only when it is ours: the libraries under the game (GLib, fontconfig) abort
  # or crash on their own at some limits, before or beside anything the game does.
  if grep -q 'terminate called' "$scratch/err.txt"; then
    echo "limit $limit: an uncaught exception (status $status):"
    cat "$scratch/err.txt"
    exit 1
  fi
  if [ "$status" -eq 1 ]; then
    short=$((short + 1))
    if [ "$(wc -l <"$scratch/err.txt")" -ne 1 ] || ! grep -q '^scrollin: ' "$scratch/err.txt"; then
      echo "limit $limit: not one line:"
      cat "$scratch/err.txt"
      exit 1
    fi
  fi
done
[ "$short" -gt 0 ] || { echo "no limit ran the game out of memory"; exit 1; }
echo "out of memory: one line and status 1 ($short limits)"
