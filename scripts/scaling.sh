#!/usr/bin/env bash
# How the time of every function grows with its input, for every key and every
# kind of text (bench/scaling.py), with the installed module (scripts/install.sh).
#   bash scripts/scaling.sh           # docs/performance.md's table: 50 kB and 200 kB, best of 5,
#                                     # four keys at once
#   bash scripts/scaling.sh --quick   # CI: best of 3, four keys at once, and fails on a
#                                     # row that grows more than 8x
# Further arguments go to bench/scaling.py.
set -euo pipefail
cd "$(dirname "$0")/.."

python3 bench/corpus.py > /dev/null
if [ "${1:-}" = "--quick" ]; then
  shift
  echo "== scaling check: every function at 50 kB and 200 kB under every key"
  python3 bench/scaling.py --size 50000 --repetitions 3 --jobs 4 --check "$@" \
    > build/bench/scaling.md ||
    { cat build/bench/scaling.md; exit 1; }
  echo "every row grows at most 8x (table: build/bench/scaling.md)"
else
  python3 bench/scaling.py --size 50000 --repetitions 5 --jobs 4 "$@"
fi
