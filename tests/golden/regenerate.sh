#!/bin/sh
# Runs the tool on every golden case and stores what it writes as the
# expected outputs. Review every difference by hand before committing.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
binary="${1:-$here/../../build/tracefit}"
binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"
for case in "$here"/*/; do
  [ -f "$case/args" ] || continue
  scratch="$(mktemp -d)"
  cp -r "$case/input/." "$scratch/"
  if [ -f "$case/dirs" ]; then
    while read -r dir; do mkdir -p "$scratch/$dir"; done < "$case/dirs"
  fi
  set +e
  (cd "$scratch" && xargs -d '\n' "$binary" < "$case/args" > "$scratch/.stdout")
  status=$?
  set -e
  rm -rf "$case/expected"
  mkdir -p "$case/expected"
  mv "$scratch/.stdout" "$case/expected/stdout"
  echo "$status" > "$case/expected/exit"
  for file in $(cd "$case/input" && find . -type f); do rm -f "$scratch/$file"; done
  cp -r "$scratch/." "$case/expected/"
  find "$case/expected" -type d -empty -delete
  rm -rf "$scratch"
done
