#!/usr/bin/env bash
# Shows that patches of deps/patches leave clean trees unchanged: builds the
# tree digest tool twice, with every patch and without the named ones (in a
# vendor folder of its own), runs both over the listed sources and N prefixes
# of each, and counts per key what changed (tools/compare_trees.py).
#   bash scripts/compare-trees.sh [--prefixes N] [--budget N] [--jobs N] [--identical] \
#     [--list-changed] PATCH... -- LIST...
# A LIST holds "KEY<TAB>PATH" lines, such as build/bench/corpus.tsv from
# bench/corpus.py. Exits non-zero when a tree that was clean changed, or, with
# --identical (for a patch that must change no tree at all), when any did;
# --list-changed names every tree that changed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tools.sh

options=()
while [ $# -gt 0 ] && [ "${1#--}" != "$1" ] && [ "$1" != "--" ]; do
  if [ "$1" = "--identical" ] || [ "$1" = "--list-changed" ]; then
    options+=("$1")
    shift
  else
    options+=("$1" "$2")
    shift 2
  fi
done
patches=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  patches+=("$(basename "$1")")
  shift
done
[ $# -gt 0 ] && shift
if [ ${#patches[@]} -eq 0 ] || [ $# -eq 0 ]; then
  echo "usage: $0 [--prefixes N] [--budget N] [--jobs N] [--identical] [--list-changed]" \
    "PATCH... -- LIST..." >&2
  exit 2
fi

use_build_tools

excluded=$(IFS=';'; echo "${patches[*]}")
cmake -S . -B build/compare/with -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSIK_BUILD_TOOLS=ON > /dev/null
cmake -S . -B build/compare/without -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSIK_BUILD_TOOLS=ON -DTESSIK_VENDOR_DIR="$PWD/build/compare/vendor" \
  -DTESSIK_PATCH_EXCLUDE="$excluded" > /dev/null
cmake --build build/compare/with --target tessik_tree_digest
cmake --build build/compare/without --target tessik_tree_digest

python3 tools/compare_trees.py "${options[@]}" \
  --with build/compare/with/tessik_tree_digest \
  --without build/compare/without/tessik_tree_digest "$@"
