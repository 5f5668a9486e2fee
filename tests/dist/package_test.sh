#!/usr/bin/env bash
# The Debian package: configured by the "deb" preset in WORK_DIR, built, packed by CPack, checked
# by lintian (every tag down to the pedantic ones fails, but those the package overrides, each with
# its reason), unpacked with dpkg-deb -x, searched for the build machine's paths and played from
# there.
#   package_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2
cmake --preset deb -S "$source" -B "$work" >/dev/null
cmake --build "$work" --target scrollin -j "$(nproc)" >/dev/null
rm -f "$work"/scrollin_*.deb
(cd "$work" && cpack -G DEB >/dev/null)
deb=$(ls "$work"/scrollin_*.deb)
echo "package: $(basename "$deb")"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
if ! lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" \
  >"$work/lintian.txt" 2>&1; then
  cat "$work/lintian.txt"
  exit 1
fi
cat "$work/lintian.txt"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
bash "$source/tests/dist/no_build_paths.sh" "$root" "$source" "$work"
bash "$source/tests/dist/installed_play.sh" "$root/usr/games/scrollin" "$root" "$source"
