#!/usr/bin/env bash
# A replay never touches the player's files: every golden replay, headless and in a window,
# leaves a player's saved game, records and settings byte for byte as they were.
#   replay_sandbox_test.sh PROGRAM SOURCE_DIR
# The player's folders are a scratch HOME's, found the usual way (no XDG variables); the data
# folder is named with --data, so the game plays outside portable mode, as an installed copy
# does. Each golden replay must still give its golden output headless: a replay's saves and loads
# work in its own folder. A portable copy of the data (the way scripts/play.sh plays) must stay
# as it was too. The window runs need Xvfb; without it they are skipped, with a line saying so.
set -euo pipefail
program=$(realpath "$1")
source=$(realpath "$2")
golden=$source/tests/golden

scratch=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
home=$scratch/home
saves=$home/.local/share/scrollin
config=$home/.config/scrollin
mkdir -p "$saves" "$config" "$scratch/work" "$scratch/portable"
cp -r "$source/files" "$scratch/portable/files"

# A player at level 4 with records and settings of their own, and a temporary file that a killed
# write left behind (its process has ended): a replay must not even clean that up.
printf '[Souradnice]\nHasla=4\nHaslaActual=4\nStrelnice=9\nMegaHu=30\nPts=2400\nHlt=70\n' \
  >"$saves/tirulena.ini"
printf '[Rekord]\nDarky=50\n' >"$saves/souradnice0.ini"
printf '[Rekord]\nDarky=41\n' >"$saves/souradnice1.ini"
printf '; mine\n[settings]\nlanguage=en\nsound=off\nvolume=30\nhint=off\n[keys]\nleft=a\nright=d\njump=w\ncrouch=s\nthrow=f\n' \
  >"$config/settings.ini"
sh -c 'exit 0' &
dead=$!
wait "$dead"
printf 'half a save' >"$saves/.tirulena.ini.tmp$dead-0"

# Names, modes and contents of everything in a folder.
snapshot() { (cd "$1" && find . -printf '%p %m %y\n' | sort && find . -type f -exec sha256sum {} + | sort); }
player_before=$(snapshot "$home")
portable_before=$(snapshot "$scratch/portable/files")
failures=0
check() {
  local what=$1
  if [ "$(snapshot "$home")" != "$player_before" ]; then
    echo "FAIL $what: the player's files changed:"
    diff <(echo "$player_before") <(snapshot "$home") || true
    failures=$((failures + 1))
  fi
  if [ "$(snapshot "$scratch/portable/files")" != "$portable_before" ]; then
    echo "FAIL $what: the portable data folder changed:"
    diff <(echo "$portable_before") <(snapshot "$scratch/portable/files") || true
    failures=$((failures + 1))
  fi
}

# Every run keeps its replay folder in the scratch folder's tmp, which must be empty after it.
mkdir -p "$scratch/tmp"
play() {
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u SCROLLIN_DATA HOME="$home" TMPDIR="$scratch/tmp" \
    SDL_AUDIODRIVER=dummy "$@"
}

replays=("$golden"/*.replay)
for replay in "${replays[@]}"; do
  name=$(basename "$replay" .replay)
  read -r -a options <<<"$(sed -n 's/^# options: //p' "$replay")"
  (cd "$scratch/work" &&
    play SDL_VIDEODRIVER=dummy "$program" --headless --replay "$replay" --data "$source/files" \
      "${options[@]}" >"$scratch/out.txt")
  if ! diff -q "$golden/$name.expected" "$scratch/out.txt" >/dev/null; then
    echo "FAIL $name headless: the output differs from $name.expected"
    failures=$((failures + 1))
  fi
  check "$name headless"
  (cd "$scratch/portable" &&
    play SDL_VIDEODRIVER=dummy "$program" --headless --replay "$replay" >/dev/null)
  check "$name headless, portable"
done

# Seeded from the command line: a folder named with --user-dir and a --settings file are read,
# never written.
(cd "$scratch/work" &&
  play SDL_VIDEODRIVER=dummy "$program" --headless --replay "$golden/save_load.replay" \
    --data "$source/files" --user-dir "$saves" --settings "$config/settings.ini" >/dev/null)
check "save_load with --user-dir and --settings"

windows_skipped=
if ! command -v Xvfb >/dev/null; then
  windows_skipped=yes
else
  display=:$((200 + $$ % 500))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
  for replay in "${replays[@]}"; do
    name=$(basename "$replay" .replay)
    # The replay ends the program where its file ends; the limit only stops a hung window.
    (cd "$scratch/work" &&
      play DISPLAY="$display" SDL_VIDEODRIVER=x11 timeout 120 "$program" --replay "$replay" \
        --data "$source/files" --renderer surface >/dev/null 2>"$scratch/err.txt") ||
      { echo "FAIL $name in the window: status $?"; cat "$scratch/err.txt"; failures=$((failures + 1)); }
    check "$name in the window"
  done
fi

if [ -n "$(ls -A "$scratch/tmp")" ]; then
  echo "FAIL: replay folders left behind: $(ls -A "$scratch/tmp")"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
if [ -n "$windows_skipped" ]; then
  # The headless half passed; the window half could not run, so the test as a whole is skipped.
  echo "Xvfb is not installed: the window runs were skipped"
  exit 77
fi
echo "${#replays[@]} golden replays, headless, portable and in the window: the player's files unchanged"
