#!/usr/bin/env bash
# Builds the abi3 wheel into build/wheelhouse and installs it. Extra
# arguments become CMake definitions (NAME=VALUE). The build folder
# build/module persists, so only what changed is compiled again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tools.sh

use_build_tools

settings=()
for definition in "$@"; do
  settings+=(--config-settings="cmake.define.${definition}")
done

rm -rf build/wheelhouse
python3 -m pip wheel -q --no-build-isolation --no-deps "${settings[@]}" -w build/wheelhouse .
python3 -m pip install -q --force-reinstall --no-deps build/wheelhouse/tessik-*.whl
