#!/usr/bin/env bash
# The example Debian packaging in dist/debian, used as a distribution would: the source tree
# without its build folders and version control, debian/ beside it, `dpkg-buildpackage -us -uc -b`
# with no display and a scrubbed environment (dh_auto_test runs the tests but the slow ones).
# Then the package is unpacked and played.
#   dh_build_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2
version=$(dpkg-parsechangelog -l "$source/dist/debian/changelog" -S Version)
tree=$work/scrollin-$version
rm -rf "$work"
mkdir -p "$tree"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  # What the working tree holds, uncommitted changes included, but no untracked files.
  (cd "$source" && git ls-files -z --cached | xargs -0 tar -c --no-recursion 2>/dev/null) |
    tar -x -C "$tree"
else
  tar -C "$source" --exclude=./build --exclude='./build-*' -c . | tar -x -C "$tree"
fi
cp -r "$tree/dist/debian" "$tree/debian"
status=0
(cd "$tree" && env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/home" LANG=C.UTF-8 \
  DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
  status=$?
# The tests' summary: the count, and the tests that failed or did not run.
grep -E '^([0-9]+% tests passed|The following tests|Total Test time|'$'\t''[0-9 ]+ - )' \
  "$work/build.log" || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/build.log"
  echo "dpkg-buildpackage failed ($status); the whole log: $work/build.log"
  exit 1
fi
if grep -nE '^[^ ]+:[0-9]+:[0-9]+: warning:' "$work/build.log"; then
  echo "the compiler warned (above)"
  exit 1
fi
deb=$(ls "$work"/scrollin_"$version"_*.deb)
echo "package: $(basename "$deb")"
root=$work/unpacked
dpkg-deb -x "$deb" "$root"
bash "$source/tests/dist/no_build_paths.sh" "$root" "$source" "$tree"
bash "$source/tests/dist/installed_play.sh" "$root/usr/games/scrollin" "$root" "$source"
