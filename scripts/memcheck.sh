#!/usr/bin/env bash
# Runs the installed module under valgrind memcheck: the Python tests (less
# the corpus comparison, the deep-nesting tests and tests/test_robustness.py,
# which take minutes under valgrind and run natively in the other steps, and
# tests/test_scanners.py, whose calls run in child processes that valgrind
# does not follow) and a loop that calls every function and reads every
# attribute of every result.
# PYTHONMALLOC=malloc turns the interpreter's own allocator off, so that every
# Python object is a heap block that valgrind follows. Any report whose stack
# passes through the module's code fails the run: a definite leak or a memory
# error. The interpreter's own reports (uninitialised reads in its start-up)
# are left alone. Logs go to build/memcheck.
# A leaked list or other container stays reachable through the interpreter's
# collector lists, so valgrind never calls it lost: the counts of
# tests/test_robustness.py catch those; this run catches leaked C++ memory and
# leaked str, int and result objects.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tools.sh

need_packages valgrind

# The interpreter itself, not a launcher script in front of it (such as a
# pyenv shim), which valgrind would check in its place.
python=$(python3 -c 'import sys; print(sys.executable)')
out=build/memcheck
mkdir -p "$out"
rm -f "$out"/*.log

memcheck() {
  local name=$1
  shift
  echo "== memcheck: $name"
  PYTHONMALLOC=malloc valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --num-callers=50 --log-file="$out/$name.log" "$@"
}

memcheck tests "$python" -m pytest -q -p no:cacheprovider tests \
  --ignore=tests/test_robustness.py --ignore=tests/test_scanners.py \
  -k "not real_corpus and not deep_nesting"
memcheck calls "$python" -c \
  'import sys; sys.path.insert(0, "tests"); import test_robustness as t; t.run_calls(50)'

python3 - "$out"/*.log <<'PYTHON'
import re
import sys

# A report is the run of lines between two empty "==PID== " lines; it is the
# module's when a frame is in tessik.abi3.so (or, with debug information, in a
# function of the tessik namespace).
ours = re.compile(r"tessik\.abi3\.so|tessik::")
failed = 0
for path in sys.argv[1:]:
    with open(path) as log:
        text = log.read()
    reports = re.split(r"^==\d+== *\n", text, flags=re.M)
    for report in reports:
        if ours.search(report):
            failed += 1
            print(f"{path}:\n{report}")
    for line in re.findall(r"^==\d+== +(definitely lost: .*|ERROR SUMMARY: .*)$", text, re.M):
        print(f"{path}: {line}")
if failed:
    print(f"memcheck: {failed} report(s) in the module's code")
    sys.exit(1)
print("memcheck: no leak or memory error in the module's code")
PYTHON
