#!/usr/bin/env bash
# The Windows build's tests, under Wine: builds it with its packages (scripts/windows.sh, the
# libraries when they are not cached), runs each cross-built test program once, plays the golden
# replays and the README's screenshots against the native expected outputs, then checks the
# program as Windows starts it (subsystem, console output, a folder with diacritics). The native
# program (build/default, built when missing) makes the pictures the Windows ones are compared
# with. Run by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/win_env.sh
scrollin_install "${scrollin_packages[@]}" "${scrollin_win_packages[@]}"
native=build/default/app/scrollin
if [ ! -x "$native" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target scrollin -j "$(nproc)"
fi
bash scripts/windows.sh
build=build/windows
scrollin_wine_env "$(realpath "$build")"
# Wine makes its prefix at the first start; made once here, the first test does not time out.
wineboot --init >/dev/null 2>&1 || true
# UTF-8 for the names with diacritics that pass between Linux and Wine.
export LANG=C.UTF-8
# Every GoogleTest program once (Wine takes seconds to start one), one a core at a time: most of
# a program's time is Wine starting it.
ctest --test-dir "$build" --output-on-failure --parallel "${SCROLLIN_JOBS:-$(nproc)}"
/usr/bin/python3 tests/golden/other_build.py --native "$native" -- wine "$(realpath "$build/bin/scrollin.exe")"
/usr/bin/python3 tests/windows/program_test.py "$build" "$native"
