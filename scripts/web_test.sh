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
# The page's weight as served: each file plain and gzipped (as web/serve.py and any static host
# with compression send it).
(
  cd build/web/app
  total=0; total_gz=0
  for f in scrollin.wasm scrollin.data scrollin.js scrollin_late.data scrollin_late.js; do
    [ -f "$f" ] || continue
    size=$(stat -c %s "$f"); gz=$(gzip -9c "$f" | wc -c)
    total=$((total + size)); total_gz=$((total_gz + gz))
    printf 'page weight: %-20s %9d bytes, gzipped %9d\n' "$f" "$size" "$gz"
  done
  printf 'page weight: %-20s %9d bytes, gzipped %9d (goal <= 1600000)\n' total "$total" "$total_gz"
)
# node 20's fetch() breaks the loader of emscripten 3.1.6.
/usr/bin/python3 tests/golden/other_build.py --native "$native" -- \
  node --no-experimental-fetch "$(realpath build/web/app/scrollin_node.js)"
/usr/bin/python3 tests/web/browser_test.py build/web "$native"
