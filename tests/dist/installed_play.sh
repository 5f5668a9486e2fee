#!/usr/bin/env bash
# Plays an installed copy as a player would, headless:
#   installed_play.sh PROGRAM ROOT SOURCE_DIR
# PROGRAM is the installed program inside ROOT (a DESTDIR or an unpacked package). It runs from a
# folder of its own with a fresh HOME, plays the golden save-and-load replay against the installed
# data, and must give the golden output, write nothing under HOME and change nothing under ROOT.
# It also must refuse, with one line and status 1, a data folder that is not there.
set -euo pipefail
program=$1
root=$2
source=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/elsewhere"
listing() { (cd "$root" && find . -printf '%p %m %s %T@\n' | sort); }
before=$(listing)

run() {
  (cd "$scratch/elsewhere" &&
    env -u XDG_DATA_HOME -u SCROLLIN_DATA HOME="$scratch/home" SDL_VIDEODRIVER=dummy \
      SDL_AUDIODRIVER=dummy "$program" "$@")
}

golden=$source/tests/golden
run --headless --replay "$golden/save_load.replay" --events --dump >"$scratch/out.txt"
diff -u "$golden/save_load.expected" "$scratch/out.txt"
# The replay saved and loaded in a folder of its own: the player has no files yet.
[ ! -e "$scratch/home/.local" ] || { echo "the replay wrote into the player's folder"; exit 1; }

set +e
run --data "$scratch/none" --headless --lang en --replay "$golden/save_load.replay" \
  >/dev/null 2>"$scratch/err.txt"
status=$?
set -e
[ "$status" -eq 1 ] || { echo "a missing data folder gave status $status"; exit 1; }
[ "$(wc -l <"$scratch/err.txt")" -eq 1 ] || { echo "not one line:"; cat "$scratch/err.txt"; exit 1; }
grep -q "$scratch/none (--data: not found)" "$scratch/err.txt"

[ "$(listing)" = "$before" ] || { echo "the installed tree changed:"; diff <(echo "$before") <(listing); exit 1; }
[ -z "$(ls -A "$scratch/elsewhere")" ] || { echo "files written in the working folder"; exit 1; }
echo "installed copy played from another folder; nothing under $root or HOME changed"
