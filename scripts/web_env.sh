# The environment Debian's emscripten (3.1.6) needs, and where the web libraries are cached.
# Sourced by web_libs.sh, web.sh and the web tests.

# emcc loads Debian's acorn module from here.
export NODE_PATH=/usr/share/nodejs
# emcc runs ${EMSDK_PYTHON:-python3}; a pyenv or similar shim in PATH slows every call down.
export EMSDK_PYTHON=/usr/bin/python3
# What the web build needs from Debian (chromium and its driver for the browser tests).
scrollin_web_packages=(emscripten nodejs python3 pkg-config cmake ninja-build dpkg-dev)
scrollin_web_test_packages=(chromium chromium-driver)
# The source packages the libraries are built from, with the binary package that gives their version.
scrollin_web_sources=(
  zlib:zlib1g-dev
  libpng1.6:libpng-dev
  libjpeg-turbo:libturbojpeg0-dev
  freetype:libfreetype-dev
  libsdl2:libsdl2-dev
  libsdl2-mixer:libsdl2-mixer-dev
  libsdl2-ttf:libsdl2-ttf-dev
)

# The cache folder: named by a hash of the library build script and the versions Debian offers, so
# that a change of either builds them again and CI on one machine builds them once.
scrollin_web_prefix() {
  local here versions entry
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  versions=""
  for entry in "${scrollin_web_sources[@]}"; do
    versions+="${entry}=$(apt-cache policy "${entry#*:}" 2>/dev/null | sed -n 's/^ *Candidate: //p') "
  done
  versions+="emcc=$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null)"
  local hash
  hash=$( (cat "$here/web_libs.sh" "$here/web_env.sh"; echo "$versions") | sha256sum | cut -c1-16)
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/scrollin/web-$hash"
}
