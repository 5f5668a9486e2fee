#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the house style (.clang-format), naming the file and
# the lines. Files listed in scripts/format_pending.txt, written before the style was committed,
# are left out until the whole tree is formatted in one commit; that commit empties the list.
#   scripts/check_format.sh [--all]   (--all: the pending files too)
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
pending=scripts/format_pending.txt
files=()
while IFS= read -r file; do
  if [ "${1:-}" != --all ] && [ -f "$pending" ] && grep -qxF "$file" "$pending"; then
    continue
  fi
  files+=("$file")
done < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
"$format" --dry-run -Werror "${files[@]}"
echo "format: ${#files[@]} files in the house style"
