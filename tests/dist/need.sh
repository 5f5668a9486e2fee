#!/bin/sh
# Runs a test that needs some programs, or reports it skipped (status 77) naming those missing:
#   need.sh PROGRAM... -- COMMAND...
missing=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  command -v "$1" >/dev/null 2>&1 || missing="$missing $1"
  shift
done
if [ $# -eq 0 ]; then
  echo "need.sh: no -- before the command" >&2
  exit 2
fi
shift
if [ -n "$missing" ]; then
  echo "SKIPPED: not installed:$missing"
  exit 77
fi
exec "$@"
