#!/usr/bin/env bash
# Builds and installs tessik from source, then runs the example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-wheel.sh
echo "== running examples/example.py"
python3 examples/example.py
