# Installs the Debian packages the game and its tests need, when some are missing.
# Sourced by play.sh and test.sh. Without root it uses sudo; without sudo it prints the command.
# What building and playing need:
scrollin_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core
  libturbojpeg0-dev libpng-dev
)
# What the tests, benchmarks and CI add: the test and benchmark libraries, a display and a window
# manager for the window tests, ccache for repeated builds, clang for the second compiler,
# clang-format for the house style, Python for the include check and the golden files, and the
# packaging tools and validators (debhelper for the example Debian packaging's own build, which
# its test skips without it).
scrollin_test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev ccache
  xvfb xauth xdotool x11-utils x11-apps openbox
  clang libclang-rt-14-dev clang-format-14 python3
  dpkg-dev debhelper file lintian desktop-file-utils appstream man-db
)

scrollin_install() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "Not root and no sudo: as root, run" >&2
      echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
