#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the house style (.clang-format), naming the file and
# the lines. `clang-format-14 -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
"$format" --dry-run -Werror "${files[@]}"
echo "format: ${#files[@]} files in the house style"
