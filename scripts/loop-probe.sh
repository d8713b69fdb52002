#!/usr/bin/env bash
# Parses slices of the benchmark corpus and of the test samples (random
# starts, up to 4 KiB) under the typescript, tsx and javascript keys, each
# parse with a budget of 5,000 progress reports (tools/loop_probe.cpp), and
# fails naming every slice that uses it up; such slices are kept in
# build/tools/over-budget. CI runs the default; a long run:
#   bash scripts/loop-probe.sh 2000000 SEED
# SLICES defaults to 20,000 (three parses each), SEED to 1.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tools.sh

slices=${1:-20000}
seed=${2:-1}

use_build_tools
cmake -S . -B build/tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSIK_BUILD_TOOLS=ON > /dev/null
cmake --build build/tools --target tessik_loop_probe > /dev/null

python3 bench/corpus.py > /dev/null
rm -rf build/tools/samples build/tools/over-budget
mkdir -p build/tools/samples build/tools/over-budget
python3 - <<'EOF'
import pathlib, sys
sys.path.insert(0, "tests")
from scanner_samples import SAMPLES
folder = pathlib.Path("build/tools/samples")
for key, samples in SAMPLES.items():
    for index, sample in enumerate(samples):
        (folder / f"{key}-{index}").write_text(sample, encoding="utf-8")
EOF

echo "== loop probe: $slices slices, seed $seed"
{ cat build/bench/corpus.tsv; ls -d "$PWD"/build/tools/samples/*; } |
  build/tools/tessik_loop_probe --keys typescript,tsx,javascript --slices "$slices" \
    --seed "$seed" --max-bytes 4096 --budget 5000 --save build/tools/over-budget
