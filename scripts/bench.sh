#!/usr/bin/env bash
# Builds the C++ benchmark, collects a corpus from what the machine has, and
# prints the benchmark table (bench/bench.py). Needs the module installed
# (scripts/install.sh). Extra arguments go to bench/bench.py.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tools.sh

use_build_tools

python3 -m pip install -q --require-hashes -r requirements/bench.txt
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSIK_BUILD_BENCH=ON > /dev/null
cmake --build build/bench --target tessik_bench
python3 bench/corpus.py
python3 bench/bench.py "$@"
