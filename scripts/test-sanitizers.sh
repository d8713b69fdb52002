#!/usr/bin/env bash
# Builds the module and the C++ tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (grammars and runtime included) in build/asan,
# then runs the C++ tests and the whole Python suite against that module.
# Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tools.sh

need_packages googletest libgtest-dev
use_build_tools

# Leak checking would report the interpreter's own allocations (the frame
# tests embed it, and the Python suite runs in it), so it is left to the leak
# test and valgrind. The options hold for the build too, which runs the C++
# test programs to list their tests.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSIK_SANITIZE=address,undefined -DTESSIK_BUILD_TESTS=ON > /dev/null
cmake --build build/asan
ctest --test-dir build/asan --output-on-failure

# The interpreter is not built with the sanitizers: its runtime is preloaded.
# libstdc++ is preloaded too, so that the sanitizer finds the real
# __cxa_throw when it starts (the interpreter itself does not link it).
export LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libstdc++.so)"
export PYTHONPATH="$PWD/build/asan"
python3 -c 'import sys, tessik; sys.exit(not tessik.__file__.startswith(sys.argv[1]))' "$PWD/build/asan" ||
  { echo "the sanitized module is not the one Python imports" >&2; exit 1; }
python3 -m pytest -q -p no:cacheprovider --capture=sys tests "$@"
