#!/usr/bin/env bash
# Installs what is missing, builds the web libraries when they are not cached, builds the game
# for the browser and serves it on http://127.0.0.1:PORT/ (8080 unless given) until Ctrl+C.
#
#   bash scripts/web.sh [PORT]        bash scripts/web.sh --build-only
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/web_env.sh
# The page's font is cut to size with fontTools (web/font_subset.py).
scrollin_install "${scrollin_web_packages[@]}" python3-fonttools
export SCROLLIN_WEB_LIBS
SCROLLIN_WEB_LIBS=$(bash scripts/web_libs.sh | tail -n 1)
cmake --preset web >/dev/null
cmake --build --preset web
[ "${1:-}" = --build-only ] && exit 0
exec /usr/bin/python3 web/serve.py build/web/app "${1:-8080}"
