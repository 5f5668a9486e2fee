#!/usr/bin/env bash
# Builds the libraries the web build links (zlib, libpng, libjpeg-turbo, freetype, SDL2,
# SDL2_mixer, SDL2_ttf) static with emscripten, from Debian's own source packages, into a cache
# folder outside the checkout (see scrollin_web_prefix in web_env.sh). Prints that folder last.
# Emscripten's ports cannot be used: Debian's emscripten has a frozen cache, and a bare -lSDL2
# on an emcc line selects the port and fails, so everything is linked by full path.
# Usage: bash scripts/web_libs.sh   (does nothing when the cache folder is complete)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/deps.sh"
source "$here/web_env.sh"
scrollin_install "${scrollin_web_packages[@]}"

prefix="$(scrollin_web_prefix)"
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi

scrollin_deb_src

work="$prefix.build"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/bin"
jobs=$(nproc)

# CMake's try-run checks (libjpeg-turbo's type sizes) run through this: node 20 needs the flag for
# the 3.1.6 loader, and without a wrapper emcmake's default emulator call fails every check.
cat >"$prefix/bin/node-run" <<'EOF'
#!/bin/sh
exec node --no-experimental-fetch "$@"
EOF
chmod +x "$prefix/bin/node-run"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
cflags="-O2 -fexceptions"
cmake_common=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_CROSSCOMPILING_EMULATOR="$prefix/bin/node-run"
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags"
)

fetch() { scrollin_fetch "$work" "$1"; }

cmake_lib() { # folder, options...
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$src/web-build" "${cmake_common[@]}" "$@" >"$src.configure.log"
  cmake --build "$src/web-build" -j "$jobs" >"$src.build.log"
  cmake --install "$src/web-build" >"$src.install.log"
}

echo "== zlib" >&2
# zlib's CMake fails on Debian's trimmed tarball; its own configure works.
src=$(fetch zlib)
(cd "$src" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix" --libdir="$prefix/lib" >"$src.configure.log" &&
  emmake make -j "$jobs" libz.a >"$src.build.log" && emmake make install >"$src.install.log")

echo "== libpng" >&2
src=$(fetch libpng1.6)
cmake_lib "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

echo "== libjpeg-turbo" >&2
src=$(fetch libjpeg-turbo)
cmake_lib "$src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON \
  -DWITH_JAVA=OFF -DCMAKE_SYSTEM_PROCESSOR=wasm32

echo "== freetype" >&2
src=$(fetch freetype)
# The page's one font is TrueType: only the modules that load, hint and draw it are registered
# (the autohinter and both rasterisers included, as SDL2_ttf may ask for them), so that the code
# of the others is left out at the link. A font of another kind would not open.
modules="$src/include/freetype/config/ftmodule.h"
sed -i -E '/FT_USE_MODULE/{/(autofit_module|tt_driver|psnames_module|sfnt_module|ft_smooth_renderer|ft_raster1_renderer)_class/!d}' "$modules"
[ "$(grep -c FT_USE_MODULE "$modules")" -eq 6 ] || { echo "web_libs: freetype's module list changed" >&2; exit 1; }
cmake_lib "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

echo "== SDL2" >&2
src=$(fetch libsdl2)
# SDL's own character set conversion, not the C library's: that one brings tables of every
# legacy encoding, and SDL and SDL2_ttf convert only between the Unicode forms, Latin-1 and
# ASCII, which SDL's handles alike.
cmake_lib "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF -DSDL_STATIC_PIC=OFF -DSDL_SYSTEM_ICONV=OFF
# Its pkg-config file names the library as -lSDL2, which emcc takes for its own port, and in a
# libdir that doubles the prefix: name the file itself.
sed -i -e "s|^libdir=.*|libdir=$prefix/lib|" -e "s|^Libs:.*|Libs: $prefix/lib/libSDL2.a|" \
  "$prefix/lib/pkgconfig/sdl2.pc"

echo "== SDL2_mixer" >&2
src=$(fetch libsdl2-mixer)
# Our sounds are WAV; every other decoder is left out.
cmake_lib "$src" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

echo "== SDL2_ttf" >&2
src=$(fetch libsdl2-ttf)
cmake_lib "$src" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIR_ft2build="$prefix/include/freetype2" \
  -DFREETYPE_INCLUDE_DIR_freetype2="$prefix/include/freetype2"

# SDL2_mixer and SDL2_ttf write pkg-config files only for shared builds; the game finds every
# library through pkg-config, with full paths, so write them.
write_pc() { # name, libraries
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
Name: $1
Description: $1, static, for emscripten
Version: 2
Requires: sdl2
Cflags: -I$prefix/include/SDL2
Libs: $2
EOF
}
write_pc SDL2_mixer "$prefix/lib/libSDL2_mixer.a"
write_pc SDL2_ttf "$prefix/lib/libSDL2_ttf.a $prefix/lib/libfreetype.a $prefix/lib/libz.a"

for lib in libz libpng16 libturbojpeg libfreetype libSDL2 libSDL2_mixer libSDL2_ttf; do
  [ -f "$prefix/lib/$lib.a" ] || { echo "web_libs: $lib.a was not built" >&2; exit 1; }
done
touch "$prefix/done"
rm -rf "$work"
echo "$prefix"
