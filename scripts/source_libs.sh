# What the web and Windows library builds share: Debian's source packages of the libraries, the
# deb-src entries apt-get source needs, and a cache folder named by what went into it.
# Sourced by web_libs.sh, win_libs.sh and the scripts that find their caches.

# The source packages the libraries are built from, with the binary package that gives their version.
scrollin_lib_sources=(
  zlib:zlib1g-dev
  libpng1.6:libpng-dev
  libjpeg-turbo:libturbojpeg0-dev
  freetype:libfreetype-dev
  libsdl2:libsdl2-dev
  libsdl2-mixer:libsdl2-mixer-dev
  libsdl2-ttf:libsdl2-ttf-dev
)

# The cache folder for one target: named by a hash of the given scripts, the library versions Debian
# offers and the compiler's version, so that a change of any builds them again and CI on one
# machine builds them once. Usage: scrollin_lib_prefix NAME COMPILER-PACKAGE SCRIPT...
scrollin_lib_prefix() {
  local name=$1 compiler=$2 entry versions="" hash
  shift 2
  for entry in "${scrollin_lib_sources[@]}"; do
    versions+="${entry}=$(apt-cache policy "${entry#*:}" 2>/dev/null | sed -n 's/^ *Candidate: //p') "
  done
  versions+="$compiler=$(dpkg-query -W -f='${Version}' "$compiler" 2>/dev/null)"
  hash=$( (cat "$@" "${BASH_SOURCE[0]}"; echo "$versions") | sha256sum | cut -c1-16)
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/scrollin/$name-$hash"
}

# apt-get source needs deb-src entries; add them beside Debian's deb entries when none exist.
scrollin_deb_src() {
  [ -n "$(apt-cache showsrc zlib 2>/dev/null)" ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n '/^Types:/,/^$/p' /etc/apt/sources.list.d/debian.sources |
      sed 's/^Types: .*/Types: deb-src/' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/scrollin-deb-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/scrollin-deb-src.list >/dev/null
  fi
  # Two library builds may run at once: one apt-get at a time.
  flock /tmp/apt.lock "${sudo[@]}" apt-get update -qq
}

# Unpacks a source package into WORK/PACKAGE and prints that folder. Usage: scrollin_fetch WORK PACKAGE
scrollin_fetch() {
  local work=$1 package=$2 version
  # Newest version first; a mirror that lacks one (a security update's sources) falls back to the next.
  for version in $(apt-cache showsrc --only-source "$package" | sed -n 's/^Version: //p' | sort -rV); do
    if (cd "$work" && apt-get source -qq --download-only "$package=$version" >&2 2>"$work/$package.fetch.log"); then
      (cd "$work" && dpkg-source --no-check -x "$package"_"${version#*:}".dsc "$work/$package" >/dev/null)
      echo "$work/$package"
      return 0
    fi
  done
  echo "could not fetch the sources of $package" >&2
  cat "$work/$package.fetch.log" >&2
  return 1
}
