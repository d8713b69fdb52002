#!/usr/bin/env bash
# Builds the libFuzzer target (clang-16, AddressSanitizer and
# UndefinedBehaviorSanitizer over the analyses, the tree-sitter runtime and the
# grammars) in build/fuzz and runs it for SECONDS (default 60), seeded with the
# committed corpus fuzz/corpus; further arguments go to libFuzzer (-fork=N runs
# N processes side by side). Inputs the run finds interesting are kept in
# build/fuzz/corpus; a crash, a sanitizer report, a broken result or an input
# slower than the timeout fails the run and leaves its input in
# build/fuzz/artifacts. Replay one with:
#   build/fuzz/tessik_fuzz_analyses build/fuzz/artifacts/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tools.sh

need_packages clang-16 libclang-rt-16-dev
use_build_tools

seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
CC=clang-16 CXX=clang++-16 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSIK_BUILD_FUZZER=ON -DTESSIK_SANITIZE=address,undefined > /dev/null
cmake --build build/fuzz --target tessik_fuzz_analyses

mkdir -p build/fuzz/corpus build/fuzz/artifacts
cp fuzz/corpus/* build/fuzz/corpus/

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Functions nested in functions are walked again for every enclosing one, a
# cost that grows with the square of the input: at 4 KiB the worst such input
# takes a few seconds under the sanitizers, well inside the timeout, which is
# there for inputs that never finish.
# The fuzzer's line per new input goes to build/fuzz/fuzz.log; the end of it
# is shown, a sanitizer's report included when there is one.
echo "== fuzzing for ${seconds}s (log: build/fuzz/fuzz.log)"
status=0
build/fuzz/tessik_fuzz_analyses -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -max_len=4096 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ "$@" \
  build/fuzz/corpus > build/fuzz/fuzz.log 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 150 build/fuzz/fuzz.log
  echo "fuzzing failed ($status): the input is in build/fuzz/artifacts" >&2
  exit "$status"
fi
grep -E "^(#[0-9]+([[:space:]]+(INITED|pulse|DONE)|:)|Done |stat::|INFO: exiting)" build/fuzz/fuzz.log | tail -n 12
