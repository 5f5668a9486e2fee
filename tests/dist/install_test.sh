#!/usr/bin/env bash
# `cmake --install` with DESTDIR: the layout's files are all there, nothing lies outside the
# folders the directory variables name, no installed file holds a path of the build machine, and
# the copy plays.
#   install_test.sh BUILD_DIR SOURCE_DIR APP_ID BINDIR DATADIR DATAROOTDIR MANDIR DOCDIR [PATH...]
# PATHs are the build machine's folders that must not show in any installed file.
set -euo pipefail
build=$1
source=$2
id=$3
bindir=$4
datadir=$5
share=$6
mandir=$7
docdir=$8
shift 8
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/opt/scrollin-test  # anything but the configured prefix: the program finds its data itself
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
for f in "$bindir/scrollin" "$datadir/files/souradnice0.ini" "$datadir/files/sounds/skok.wav" \
  "$share/applications/$id.desktop" "$share/metainfo/$id.metainfo.xml" \
  "$share/icons/hicolor/48x48/apps/$id.png" "$share/icons/hicolor/256x256/apps/$id.png" \
  "$mandir/man6/scrollin.6.gz" "$docdir/CHANGELOG.md"; do
  [ -f "$root$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
stray=$(cd "$root$prefix" && find . -type f -printf '%P\n' | grep -v -E \
  -e "^$bindir/scrollin\$" -e "^$datadir/files/" -e "^$share/applications/$id\\.desktop\$" \
  -e "^$share/metainfo/$id\\.metainfo\\.xml\$" -e "^$share/icons/hicolor/[0-9x]+/apps/$id\\.png\$" \
  -e "^$mandir/man6/scrollin\\.6\\.gz\$" -e "^$docdir/" || true)
[ -z "$stray" ] || { echo "installed outside the layout:"; echo "$stray"; exit 1; }
if find "$root" -name tirulena.ini | grep -q .; then
  echo "a saved game was installed"
  exit 1
fi
bash "$source/tests/dist/no_build_paths.sh" "$root" "$@"
bash "$source/tests/dist/installed_play.sh" "$root$prefix/$bindir/scrollin" "$root" "$source"
