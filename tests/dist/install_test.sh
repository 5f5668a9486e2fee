#!/usr/bin/env bash
# `cmake --install` with DESTDIR: the layout's files are all there and the copy plays.
#   install_test.sh BUILD_DIR SOURCE_DIR APP_ID BINDIR DATADIR
set -euo pipefail
build=$1
source=$2
id=$3
bindir=$4
datadir=$5
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/opt/scrollin-test  # anything but the configured prefix: the program finds its data itself
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
for f in "$bindir/scrollin" "$datadir/files/souradnice0.ini" "$datadir/files/sounds/skok.wav" \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
  "share/icons/hicolor/48x48/apps/$id.png" "share/icons/hicolor/256x256/apps/$id.png" \
  "share/man/man6/scrollin.6.gz" "share/doc/scrollin/LICENSE" "share/doc/scrollin/CHANGELOG.md"; do
  [ -f "$root$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if find "$root" -name tirulena.ini | grep -q .; then
  echo "a saved game was installed"
  exit 1
fi
bash "$source/tests/dist/installed_play.sh" "$root$prefix/$bindir/scrollin" "$root" "$source"
