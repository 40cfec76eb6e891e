#!/bin/sh
# Checks that the C++ sources follow .clang-format and names each file that
# does not. With --changed, only the sources that differ from HEAD (staged,
# unstaged or new) are checked; by default every source git tracks.
#   scripts/check-format.sh [--changed]
# Reformat a file with: clang-format -i FILE
set -eu
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--changed" ]; then
  files=$( { git diff --name-only HEAD; git ls-files --others --exclude-standard; } |
    grep -E '\.(cpp|h)$' | sort -u)
else
  files=$(git ls-files '*.cpp' '*.h')
fi
[ -n "$files" ] || exit 0
unformatted=""
for file in $files; do
  [ -f "$file" ] || continue
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted="$unformatted $file"
done
if [ -n "$unformatted" ]; then
  echo "Not formatted as .clang-format says (clang-format -i FILE mends it):"
  for file in $unformatted; do echo "  $file"; done
  exit 1
fi
