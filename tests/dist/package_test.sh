#!/usr/bin/env bash
# The Debian package: configured by the "deb" preset in WORK_DIR, built, packed by CPack, checked
# by lintian (no errors), unpacked with dpkg-deb -x and played from there.
#   package_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2
cmake --preset deb -S "$source" -B "$work" >/dev/null
cmake --build "$work" --target scrollin -j "$(nproc)" >/dev/null
(cd "$work" && cpack -G DEB >/dev/null)
deb=$(ls "$work"/scrollin_*.deb)
echo "package: $(basename "$deb")"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
lintian --fail-on error "$deb" 2>&1 | tee "$work/lintian.txt"
if grep -q '^E:' "$work/lintian.txt"; then
  exit 1
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
bash "$source/tests/dist/installed_play.sh" "$root/usr/games/scrollin" "$root" "$source"
