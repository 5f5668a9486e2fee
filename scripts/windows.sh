#!/usr/bin/env bash
# The game for 64-bit Windows, cross-built with Debian's MinGW-w64: build/windows/bin/scrollin.exe
# (static: it needs only Windows' own DLLs), then the portable zip and the NSIS installer in
# build/windows/packages/. The libraries come from scripts/win_libs.sh (built once per machine).
# Usage: bash scripts/windows.sh [--build-only]   (--build-only: the programs and tests, no packages)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/win_env.sh
scrollin_install "${scrollin_win_packages[@]}" fonts-dejavu-core python3
prefix=$(bash scripts/win_libs.sh | tail -n 1)
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
build=build/windows
cmake --preset windows -DSCROLLIN_WIN_PREFIX="$prefix" >/dev/null
cmake --build --preset windows -j "${SCROLLIN_JOBS:-$(nproc)}"
[ "${1:-}" = "--build-only" ] && exit 0

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
stage="$build/stage/scrollin-$version"
packages="$build/packages"
rm -rf "$build/stage" "$packages"
mkdir -p "$packages"
cmake --install "$build" --prefix "$stage" --strip >/dev/null

# The zip is portable: the marker beside the program makes it keep the player's files in files\.
cp dist/windows/portable.txt "$stage/"
(cd "$build/stage" && zip -qr -X "../packages/scrollin-$version-windows.zip" "scrollin-$version")
rm "$stage/portable.txt"

makensis -V2 -DVERSION="$version" -DSTAGE="$(realpath "$stage")" -DICON="$(realpath "$build/dist/scrollin.ico")" \
  -DOUTFILE="$(realpath "$packages")/scrollin-$version-setup.exe" dist/windows/installer.nsi
ls -l "$packages"
