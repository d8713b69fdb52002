#!/usr/bin/env bash
# Builds and installs tessik with its C++ unit tests, checks the wheel, then
# runs the C++ tests (ctest) and the Python tests (pytest).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tools.sh

need_packages googletest libgtest-dev
use_build_tools

python3 -m pip install -q --require-hashes -r requirements/test.txt
bash scripts/build-wheel.sh TESSIK_BUILD_TESTS=ON

echo "== wheel checks"
wheel=$(ls build/wheelhouse/tessik-*.whl)
case "$wheel" in
  *-cp310-abi3-*.whl) ;;
  *) echo "wheel is not tagged cp310-abi3: $wheel" >&2; exit 1 ;;
esac
exported=$(nm -D --defined-only build/module/tessik.abi3.so | awk '{print $3}')
if [ "$exported" != "PyInit_tessik" ]; then
  echo "tessik.abi3.so exports more than PyInit_tessik:" >&2
  echo "$exported" >&2
  exit 1
fi
abi3audit --strict "$wheel"

echo "== C++ unit tests"
ctest --test-dir build/module --output-on-failure

echo "== Python tests"
python3 -m pytest -q tests "$@"
