#!/usr/bin/env bash
# Makes the README's screenshots docs/menu.png and docs/play.png again with the headless
# program, from docs/screenshots.replay, and docs/settings.png from docs/settings.replay, in a
# scratch copy of the data folder.
#
#   bash docs/make_screenshots.sh [PROGRAM]     (default: build/default/shell/scrollin, built)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target scrollin -j "$(nproc)" >/dev/null
fi
program=$(realpath "${1:-build/default/shell/scrollin}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r files "$work/files"
cp docs/screenshots.replay docs/settings.replay "$work/"
(cd "$work" && "$program" --headless --replay screenshots.replay \
  --screenshot 119:menu.png --screenshot 400:play.png &&
  "$program" --headless --replay settings.replay --screenshot 59:settings.png)
cp "$work/menu.png" "$work/play.png" "$work/settings.png" docs/
echo "docs/menu.png, docs/play.png and docs/settings.png written"
