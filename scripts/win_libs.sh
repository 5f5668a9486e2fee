#!/usr/bin/env bash
# Builds the libraries the Windows build links (libpng, libjpeg-turbo, FreeType, HarfBuzz, SDL2,
# SDL2_mixer, SDL2_ttf) static with Debian's MinGW-w64, from Debian's own source packages, into a
# cache folder outside the checkout (scrollin_win_prefix in win_env.sh); zlib is Debian's
# libz-mingw-w64-dev.
# Prints that folder last.
# Usage: bash scripts/win_libs.sh   (does nothing when the cache folder is complete)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/deps.sh"
source "$here/win_env.sh"
scrollin_install "${scrollin_win_packages[@]}"

prefix="$(scrollin_win_prefix)"
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi
scrollin_deb_src

work="$prefix.build"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/lib/pkgconfig"
jobs=${SCROLLIN_JOBS:-$(nproc)}
sysroot=/usr/x86_64-w64-mingw32

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
unset PKG_CONFIG_PATH
cmake_common=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64.cmake" -DSCROLLIN_WIN_PREFIX="$prefix"
  # libjpeg-turbo installs outside the prefix unless the library folder is absolute.
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib"
  -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2
  -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include"
)

cmake_lib() { # folder, options...
  local src=$1
  shift
  cmake -S "$src" -B "$src/win-build" "${cmake_common[@]}" "$@" >"$src.configure.log"
  cmake --build "$src/win-build" -j "$jobs" >"$src.build.log"
  cmake --install "$src/win-build" >"$src.install.log"
}
fetch() { scrollin_fetch "$work" "$1"; }

echo "== libpng" >&2
src=$(fetch libpng1.6)
cmake_lib "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF

echo "== libjpeg-turbo" >&2
# No SIMD: it would need nasm, and the C code decodes exactly as the web build does.
src=$(fetch libjpeg-turbo)
cmake_lib "$src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON \
  -DWITH_JAVA=OFF

echo "== freetype" >&2
src=$(fetch freetype)
cmake_lib "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

echo "== harfbuzz" >&2
# Debian builds its SDL2_ttf with HarfBuzz, and SDL2_ttf measures and places text differently
# without it (other kerning, and the synthetic bold's glyphs advance further): the same line of
# DejaVu Sans Bold came out up to 52 pixels wider on Windows than on Linux. SDL2_ttf shapes
# through HarfBuzz's FreeType helpers.
src=$(fetch harfbuzz)
cmake_lib "$src" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a;$sysroot/lib/libz.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

echo "== SDL2" >&2
src=$(fetch libsdl2)
cmake_lib "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

echo "== SDL2_mixer" >&2
src=$(fetch libsdl2-mixer)
# Our sounds are WAV; every other decoder is left out.
cmake_lib "$src" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

echo "== SDL2_ttf" >&2
src=$(fetch libsdl2-ttf)
cmake_lib "$src" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIR_ft2build="$prefix/include/freetype2" \
  -DFREETYPE_INCLUDE_DIR_freetype2="$prefix/include/freetype2" \
  -Dharfbuzz_LIBRARY="$prefix/lib/libharfbuzz.a" -Dharfbuzz_INCLUDE_PATH="$prefix/include/harfbuzz"

# The licences the installer and the zip ship, from the sources they were built from.
mkdir -p "$prefix/licenses"
for pair in libpng1.6:LICENSE libjpeg-turbo:LICENSE.md freetype:docs/FTL.TXT harfbuzz:COPYING \
  libsdl2:LICENSE.txt libsdl2-mixer:LICENSE.txt libsdl2-ttf:LICENSE.txt; do
  file=${pair#*:}
  cp "$work/${pair%%:*}/$file" "$prefix/licenses/${pair%%:*}-${file##*/}"
done

# The absolute library folder makes SDL2's and FreeType's pkg-config files double the prefix.
sed -i "s|^libdir=.*|libdir=$prefix/lib|" "$prefix"/lib/pkgconfig/*.pc
# SDL2_mixer and SDL2_ttf write pkg-config files only for shared builds; the game finds every
# library through pkg-config, so write them.
write_pc() { # name, libraries
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
Name: $1
Description: $1, static, for MinGW-w64
Version: 2
Requires: sdl2
Cflags: -I$prefix/include/SDL2
Libs: $2
PC
}
write_pc SDL2_mixer "$prefix/lib/libSDL2_mixer.a"
write_pc SDL2_ttf "$prefix/lib/libSDL2_ttf.a $prefix/lib/libharfbuzz.a $prefix/lib/libfreetype.a $sysroot/lib/libz.a"

for lib in libpng16 libturbojpeg libfreetype libharfbuzz libSDL2 libSDL2_mixer libSDL2_ttf; do
  [ -f "$prefix/lib/$lib.a" ] || { echo "win_libs: $lib.a was not built" >&2; exit 1; }
done
touch "$prefix/done"
rm -rf "$work"
echo "$prefix"
