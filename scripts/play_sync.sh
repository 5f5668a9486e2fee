#!/usr/bin/env bash
# Keeps the game's run folder in step with the shipped data:  play_sync.sh SHIPPED_FILES RUN_DIR
# RUN_DIR/files starts as a copy of SHIPPED_FILES. Later a shipped file that changed since the
# last sync is copied again, except the player's saved game (tirulena.ini), which is never
# replaced once it exists; a layout file (souradnice*.ini) copied again keeps the record
# (Darky in section Rekord) the player earned. Files the player's games wrote and the shipped
# data left alone stay as they are. RUN_DIR/.shipped lists the shipped files' checksums as of
# the last sync.
set -euo pipefail
shipped=$(cd "$1" && pwd)
run=$2
mkdir -p "$run/files"
manifest="$run/.shipped"
[ -f "$manifest" ] || : >"$manifest"

# Prints the value of KEY in SECTION of an INI file (names without regard to letter case).
ini_get() {
  awk -v sec="$2" -v key="$3" '
    BEGIN { sec = tolower(sec); key = tolower(key) }
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { s = $0; sub(/^[ \t]*\[/, "", s); sub(/\].*$/, "", s); cur = tolower(s); next }
    cur == sec && index($0, "=") > 0 {
      k = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", k)
      if (tolower(k) == key) { print substr($0, index($0, "=") + 1); exit }
    }' "$1"
}

# Sets KEY in SECTION of an INI file to VALUE, adding the key or the section where missing.
ini_set() {
  local tmp
  tmp=$(mktemp "$1.XXXXXX")
  awk -v sec="$2" -v key="$3" -v val="$4" '
    BEGIN { lsec = tolower(sec); lkey = tolower(key) }
    function flush() { if (cur == lsec && !done) { print key "=" val; done = 1 } }
    {
      line = $0; sub(/\r$/, "", line)
      if (line ~ /^[ \t]*\[/) {
        flush()
        s = line; sub(/^[ \t]*\[/, "", s); sub(/\].*$/, "", s); cur = tolower(s)
        print; next
      }
      if (cur == lsec && !done && index(line, "=") > 0) {
        k = substr(line, 1, index(line, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", k)
        if (tolower(k) == lkey) { print key "=" val; done = 1; next }
      }
      print
    }
    END { flush(); if (!done) { print "[" sec "]"; print key "=" val } }' "$1" >"$tmp"
  mv "$tmp" "$1"
}

new_manifest=$(mktemp "$run/.shipped.XXXXXX")
trap 'rm -f "$new_manifest"' EXIT
while IFS= read -r -d '' path; do
  rel=${path#"$shipped"/}
  sum=$(sha256sum "$path" | cut -d' ' -f1)
  printf '%s  %s\n' "$sum" "$rel" >>"$new_manifest"
  target="$run/files/$rel"
  old=$(awk -v f="$rel" 'substr($0, 67) == f { print substr($0, 1, 64); exit }' "$manifest")
  if [ -e "$target" ] && [ "$old" = "$sum" ]; then
    continue  # unchanged since the last sync: the run copy (with its records) stands
  fi
  if [ -e "$target" ] && [ "$(basename "$rel")" = "tirulena.ini" ]; then
    continue  # the player's saved game
  fi
  record=""
  case "$(basename "$rel" | tr '[:upper:]' '[:lower:]')" in
    souradnice*.ini)
      if [ -e "$target" ]; then
        record=$(ini_get "$target" Rekord Darky)
      fi
      ;;
  esac
  mkdir -p "$(dirname "$target")"
  cp "$path" "$target.new"
  mv "$target.new" "$target"
  if [ -n "$record" ]; then
    ini_set "$target" Rekord Darky "$record"
  fi
done < <(find "$shipped" -type f -print0 | sort -z)
mv "$new_manifest" "$manifest"
trap - EXIT
