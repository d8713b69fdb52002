#!/usr/bin/env bash
# Builds the C++ benchmark, collects the corpus (bench/corpus.py), and prints
# the benchmark table (bench/bench.py), then the scaling table
# (bench/scaling.py, as scripts/scaling.sh gives it). Needs the module
# installed (scripts/install.sh). Extra arguments go to bench/bench.py.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tools.sh

use_build_tools

python3 -m pip install -q --require-hashes -r requirements/bench.txt
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSIK_BUILD_BENCH=ON > /dev/null
cmake --build build/bench --target tessik_bench
python3 bench/corpus.py
python3 bench/bench.py "$@"
python3 bench/scaling.py --size 50000 --repetitions 5 --jobs 4
