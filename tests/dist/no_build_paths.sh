#!/usr/bin/env bash
# Fails, naming the files, when any file under ROOT holds one of the build machine's paths:
#   no_build_paths.sh ROOT PATH...
set -euo pipefail
root=$1
shift
for path in "$@"; do
  if grep -rlF "$path" "$root"; then
    echo "the files above hold the build machine's path $path"
    exit 1
  fi
done
