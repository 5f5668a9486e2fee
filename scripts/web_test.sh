#!/usr/bin/env bash
# The web build's tests: builds it (and the web libraries when they are not cached), plays the
# golden replays on it under node against the native expected outputs, then drives the served
# page in headless Chromium. The native program (build/default, built when missing) makes the
# pictures the browser's are compared with. Run by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/web_env.sh
scrollin_install "${scrollin_packages[@]}" "${scrollin_web_packages[@]}" "${scrollin_web_test_packages[@]}"
native=build/default/app/scrollin
if [ ! -x "$native" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target scrollin -j "$(nproc)"
fi
bash scripts/web.sh --build-only
# node 20's fetch() breaks the loader of emscripten 3.1.6.
/usr/bin/python3 tests/golden/other_build.py --native "$native" -- \
  node --no-experimental-fetch build/web/app/scrollin_node.js
/usr/bin/python3 tests/web/browser_test.py build/web "$native"
