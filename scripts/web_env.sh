# The environment Debian's emscripten (3.1.6) needs, and where the web libraries are cached.
# Sourced by web_libs.sh, web.sh and the web tests.
source "$(dirname "${BASH_SOURCE[0]}")/source_libs.sh"

# emcc loads Debian's acorn module from here.
export NODE_PATH=/usr/share/nodejs
# emcc runs ${EMSDK_PYTHON:-python3}; a pyenv or similar shim in PATH slows every call down.
export EMSDK_PYTHON=/usr/bin/python3
# What the web build needs from Debian (chromium and its driver for the browser tests).
scrollin_web_packages=(emscripten nodejs python3 pkg-config cmake ninja-build dpkg-dev)
scrollin_web_test_packages=(chromium chromium-driver)
# The cache folder (scrollin_lib_prefix in source_libs.sh), named by the library build script, the
# versions Debian offers and emscripten's version.
scrollin_web_prefix() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  scrollin_lib_prefix web emscripten "$here/web_libs.sh" "$here/web_env.sh"
}
