"""Robustness of the module on hostile input: deep nesting on the default
stack."""

import json
import resource
import subprocess
import sys
import textwrap
from typing import NamedTuple

import pytest

import tessik

# --- deep nesting -------------------------------------------------------------

DEPTH = 200_000
STACK_BYTES = 8 << 20  # the default main-thread stack of a Linux process


class Deep(NamedTuple):
    function: str
    key: str
    parts: tuple  # prefix, opening, middle, closing, suffix
    depth: int
    extra: tuple
    expected: object


def nested(prefix, opening, middle, closing, suffix, depth):
    return prefix + opening * depth + middle + closing * depth + suffix


# Callers nested in callers (call_edges) and candidates nested in candidates
# (fingerprints) are walked again for every enclosing one, a cost that grows
# with the square of the depth by design: those two get 200,000 levels of
# parentheses, blocks, ifs and unnamed functions, and named functions nested
# only 1,000 deep.
DEEP_CASES = {
    "call_edges/parentheses": Deep(
        "call_edges", "c", ("int f(int x) { return ", "(", "g(x)", ")", "; }"), DEPTH, (),
        [["f", "g", True, 1]],
    ),
    "call_edges/ifs-and-blocks": Deep(
        "call_edges", "c", ("void f(int a) {", "if (a) {", "g();", "}", "}"), DEPTH, (),
        [["f", "g", True, 1]],
    ),
    # Each anonymous function is named after its parent, which the walks keep:
    # looking it up from the root for each one would take quadratic time.
    "call_edges/arrow-functions": Deep(
        "call_edges", "javascript", ("function f() { return ", "x => ", "h()", "", "; }"),
        DEPTH, (), [["f", "h", True, 1]],
    ),
    "call_edges/named-functions": Deep(
        "call_edges", "rust", ("", "fn f() {", "g();", "}", ""), 1_000, (),
        [["f", "g", True, 1_000]],
    ),
    "import_sources/ifs-and-blocks": Deep(
        "import_sources", "c", ("void f(int a) {", "if (a) {", '\n#include "deep.h"\n', "}", "}"),
        DEPTH, (), ["deep.h"],
    ),
    "import_sources/parentheses": Deep(
        "import_sources", "python", ("x = ", "(", "1", ")", "\nimport os\n"), DEPTH, (), ["os"],
    ),
    "import_sources/named-functions": Deep(
        "import_sources", "rust", ("", "fn f() {", "use a::b;", "}", ""), DEPTH, (), ["a::b"],
    ),
    # (blocks, edges, exits, statements of the entry block)
    "function_cfg/ifs-and-blocks": Deep(
        "function_cfg", "c", ("void f(int a) {", "if (a) {", "x();", "}", "}"), DEPTH, ("f",),
        [1 + 3 * DEPTH, 4 * DEPTH, [3 * DEPTH], []],
    ),
    "function_cfg/parentheses": Deep(
        "function_cfg", "c", ("int f(int a) { return ", "(", "a", ")", "; }"), DEPTH, ("f",),
        [2, 1, [1], [[15, 24 + 2 * DEPTH]]],
    ),
    # The outermost f is the graph: the function inside it is one statement.
    "function_cfg/named-functions": Deep(
        "function_cfg", "rust", ("", "fn f() {", "", "}", ""), DEPTH, ("f",),
        [1, 0, [0], [[8, 9 * DEPTH - 1]]],
    ),
    # (records, name and node count of the first)
    "function_fingerprints/ifs-and-blocks": Deep(
        "function_fingerprints", "c", ("void f(int a) {", "if (a) {", "x();", "}", "}"), DEPTH,
        (0,), [1, "f", 20 + 9 * DEPTH],
    ),
    "function_fingerprints/parentheses": Deep(
        "function_fingerprints", "c", ("int f(int a) { return ", "(", "a", ")", "; }"), DEPTH,
        (0,), [1, "f", 17 + 3 * DEPTH],
    ),
    "function_fingerprints/named-functions": Deep(
        "function_fingerprints", "rust", ("", "fn f() {", "", "}", ""), 1_000, (0,),
        [1_000, "f", 9 * 1_000],
    ),
}

# Builds the source, runs the function and prints a summary of its result.
CHILD = textwrap.dedent(
    """
    import itertools, json, sys, tessik
    case = json.loads(sys.argv[1])
    prefix, opening, middle, closing, suffix = case["parts"]
    depth = case["depth"]
    source = prefix + opening * depth + middle + closing * depth + suffix
    if case["function"] == "import_sources":
        source = source.encode()
    result = getattr(tessik, case["function"])(case["key"], source, *case["extra"])
    if case["function"] == "call_edges":
        runs = itertools.groupby((e.caller, e.callee, e.is_external) for e in result)
        summary = [[*edge, len(list(run))] for edge, run in runs]
    elif case["function"] == "function_cfg":
        summary = [len(result.blocks), len(result.edges), result.exits,
                   result.blocks[0].statements]
    elif case["function"] == "function_fingerprints":
        summary = [len(result), result[0].name, result[0].node_count]
    else:
        summary = result
    print(json.dumps(summary))
    """
)


def _default_stack():
    _, hard = resource.getrlimit(resource.RLIMIT_STACK)
    resource.setrlimit(resource.RLIMIT_STACK, (STACK_BYTES, hard))


@pytest.fixture(scope="module")
def deep_runs():
    """Starts every case's child process at once, so that they run side by
    side; each test then waits for its own."""
    processes = {}
    for name, case in DEEP_CASES.items():
        processes[name] = subprocess.Popen(
            [sys.executable, "-c", CHILD, json.dumps(case._asdict())], stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, text=True, preexec_fn=_default_stack,
        )
    yield processes
    for process in processes.values():
        if process.poll() is None:
            process.kill()
            process.wait()


@pytest.mark.parametrize("name", DEEP_CASES)
def test_deep_nesting_completes_on_the_default_stack(deep_runs, name):
    process = deep_runs[name]
    out, err = process.communicate(timeout=120)
    assert process.returncode == 0, err[-2000:]
    assert json.loads(out) == DEEP_CASES[name].expected
