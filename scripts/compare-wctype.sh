#!/usr/bin/env bash
# Shows that the fixed character classes of deps/wctype change no tree the
# grammars make under C.UTF-8, and that with them the C locale makes the same
# trees: builds the tree digest tool with them (build/compare/with, as
# scripts/compare-trees.sh does) and with glibc's own isw* functions
# (build/compare/glibc-wctype, -DTESSIK_LOCALE_FREE_WCTYPE=OFF), then
# compares, over the listed sources and N prefixes of each,
#   1. both builds under LC_ALL=C.UTF-8;
#   2. the build with them under LC_ALL=C against itself under LC_ALL=C.UTF-8;
# and, for the record, 3. the build without them under the two locales, which
# may differ. 1 and 2 fail on any tree that is not identical.
#   bash scripts/compare-wctype.sh [--prefixes N] [--budget N] LIST...
# A LIST holds "KEY<TAB>PATH" lines, such as build/bench/corpus.tsv from
# bench/corpus.py.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tools.sh

if [ $# -eq 0 ]; then
  echo "usage: $0 [--prefixes N] [--budget N] LIST..." >&2
  exit 2
fi

use_build_tools

cmake -S . -B build/compare/with -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSIK_BUILD_TOOLS=ON > /dev/null
cmake -S . -B build/compare/glibc-wctype -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSIK_BUILD_TOOLS=ON -DTESSIK_LOCALE_FREE_WCTYPE=OFF > /dev/null
cmake --build build/compare/with --target tessik_tree_digest
cmake --build build/compare/glibc-wctype --target tessik_tree_digest

# tree_digest takes LC_CTYPE from the environment; these run a build under C.
for build in with glibc-wctype; do
  printf '#!/bin/sh\nLC_ALL=C exec %q "$@"\n' "$PWD/build/compare/$build/tessik_tree_digest" \
    > "build/compare/$build/tree_digest_c_locale"
  chmod +x "build/compare/$build/tree_digest_c_locale"
done

export LC_ALL=C.UTF-8
echo "== 1. C.UTF-8: glibc's classes (before) against the fixed ones"
python3 tools/compare_trees.py --identical "$@" \
  --without build/compare/glibc-wctype/tessik_tree_digest \
  --with build/compare/with/tessik_tree_digest
echo "== 2. fixed classes: C.UTF-8 (before) against C"
python3 tools/compare_trees.py --identical "$@" \
  --without build/compare/with/tessik_tree_digest \
  --with build/compare/with/tree_digest_c_locale
echo "== 3. glibc's classes: C.UTF-8 (before) against C, for the record"
python3 tools/compare_trees.py --identical "$@" \
  --without build/compare/glibc-wctype/tessik_tree_digest \
  --with build/compare/glibc-wctype/tree_digest_c_locale 2> /dev/null || true
