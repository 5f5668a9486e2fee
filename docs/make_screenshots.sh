#!/usr/bin/env bash
# Makes the README's screenshots again with the headless program, in a scratch copy of the data
# folder: docs/menu.png and docs/play.png from docs/screenshots.replay, docs/menu_en.png (the menu
# in English) from the same replay, and docs/settings.png from docs/settings.replay.
#
#   bash docs/make_screenshots.sh [PROGRAM]     (default: build/default/app/scrollin, built)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target scrollin -j "$(nproc)" >/dev/null
fi
program=$(realpath "${1:-build/default/app/scrollin}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r files "$work/files"
cp docs/screenshots.replay docs/settings.replay "$work/"
(cd "$work" && "$program" --headless --replay screenshots.replay \
  --screenshot 119:menu.png --screenshot 400:play.png)
(cd "$work" && "$program" --headless --replay screenshots.replay --lang en \
  --ticks 120 --screenshot 119:menu_en.png)
(cd "$work" && "$program" --headless --replay settings.replay --screenshot 59:settings.png)
cp "$work/menu.png" "$work/play.png" "$work/menu_en.png" "$work/settings.png" docs/
echo "docs/menu.png, docs/play.png, docs/menu_en.png and docs/settings.png written"
