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
if [ -f build/module/build.ninja ]; then
  echo "== building the module in build/module (what changed only)"
else
  echo "== building the module in build/module: fetching the pinned crates, patching them and"
  echo "   compiling the tree-sitter runtime, 17 grammars and the module (a minute or two)"
fi
python3 -m pip wheel -q --no-build-isolation --no-deps "${settings[@]}" -w build/wheelhouse .
echo "== installing $(basename build/wheelhouse/tessik-*.whl) into $(python3 -c 'import sys; print(sys.executable)')"
python3 -m pip install -q --force-reinstall --no-deps build/wheelhouse/tessik-*.whl
