# What the Windows build needs from Debian, and where its libraries are cached.
# Sourced by win_libs.sh, windows.sh and the Windows tests.
source "$(dirname "${BASH_SOURCE[0]}")/source_libs.sh"

scrollin_win_packages=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev cmake ninja-build pkg-config dpkg-dev
  wine wine64 nsis zip
)

scrollin_win_prefix() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  # HarfBuzz is built for Windows alone (win_libs.sh says why); its version names this cache as
  # the shared libraries' versions do. Local, so the web cache's name never sees it.
  local scrollin_lib_sources=("${scrollin_lib_sources[@]}" harfbuzz:libharfbuzz-dev)
  scrollin_lib_prefix win g++-mingw-w64-x86-64-posix "$here/win_libs.sh" "$here/win_env.sh" \
    "$here/../cmake/mingw-w64.cmake"
}

# Wine quiet, and in a prefix of the build's own so runs don't depend on the user's ~/.wine.
scrollin_wine_env() { # build folder
  export WINEDEBUG=-all WINEPREFIX="$1/wine" WINEDLLOVERRIDES="mscoree,mshtml="
}
