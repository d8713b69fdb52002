"""Robustness of the module on hostile input and in long-running processes:
deep nesting on the default stack, memory and reference counts over many
calls, and the 4 GiB source limit."""

import gc
import json
import os
import resource
import signal
import subprocess
import sys
import textwrap
import types
from typing import NamedTuple

import pytest

import tessik

SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")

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
    # The fortran lexer takes `1&&1&&1...` as one integer continued over and
    # over; it once called itself for every continuation, and 300,000 of them
    # overflowed the default stack.
    "function_fingerprints/continued-integer": Deep(
        "function_fingerprints", "fortran", ("subroutine f()\n  x = 1", "&&1", "", "",
                                             "\nend subroutine f\n"),
        300_000, (0,), [2, "f", 14],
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


# --- parses that never ended --------------------------------------------------

# The runtime's error recovery once lost track of a stack version after
# removing another, resumed it round after round, and never finished: these
# inputs looped forever under their keys. Each now returns at once, and the
# function before the bad text keeps its edge and fingerprint.
FORMERLY_ENDLESS = {
    "typescript/fuzzed": ("typescript", "k={l/{l:D]t f(i x "),
    "tsx/fuzzed": ("tsx", "k={l/{l:D]t f(i x "),
    "tsx/jsx-attribute": ("tsx", "<a {{b:>c:d(e f)"),
    "javascript/fuzzed": ("javascript", "(k,t[e[>c::"),
    # Lines cut out of the middle of a Rust file, given the tsx key.
    "tsx/rust-lines": ("tsx", textwrap.dedent(
        """\
        pub fn workers() -> Self {
            // fall back to one if that cannot be found.
            let count = read_setting("WORKERS")
                .and_then(|s| s.to_str()?.parse::<u32>().ok())
                .or_else(|| Some(std::thread::available().ok()?.get() as u32))
            Self(Counter::new(count))
        pub async fn take(&self) -> Token {
        """
    )),
}


class TooLong(Exception):
    pass


@pytest.mark.parametrize("name", FORMERLY_ENDLESS)
def test_formerly_endless_parses_return(name):
    key, text = FORMERLY_ENDLESS[name]
    source = "function f() { g() }\n" + text

    def too_long(signum, frame):
        raise TooLong

    previous = signal.signal(signal.SIGALRM, too_long)
    signal.setitimer(signal.ITIMER_REAL, 30)
    try:
        edges = [(e.caller, e.callee) for e in tessik.call_edges(key, source)]
        prints = [(p.name, p.kind, p.node_count, p.start_byte, p.end_byte)
                  for p in tessik.function_fingerprints(key, source, 5)]
        graph = tessik.function_cfg(key, source, "f")
        imports = tessik.import_sources(key, source.encode())
    except TooLong:
        pytest.fail(f"{name}: the parse did not end within 30 s")
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    assert edges == [("f", "g")]
    assert ("f", "function_declaration", 15, 0, 20) in prints
    assert (graph, imports) == (None, [])


# --- long stretches that a grammar cannot parse --------------------------------

# A function, then 800 lines that the key's grammar cannot parse: error
# recovery extends one ERROR over the stretch again and again, each time around
# the one before, in every grammar. Every tree function returns well within the
# alarm (these take a fraction of a second; the recovery once took time growing
# with the square of the stretch), and gives the same result when called again.
# The sanitizer run checks the recovery's memory for every grammar here.
FUNCTION_BEFORE_STRETCH = {
    "c": "int f(void) { return g(); }\n",
    "cpp": "int f() { return g(); }\n",
    "rust": "fn f() { g() }\n",
    "python": "def f():\n    g()\n",
    "javascript": "function f() { g(); }\n",
    "typescript": "function f(): void { g(); }\n",
    "tsx": "function f() { return <A b={g()} />; }\n",
    "ada": "procedure F is begin G; end F;\n",
    "go": "package p\nfunc f() { g() }\n",
    "java": "class A { void f() { g(); } }\n",
    "csharp": "class A { void F() { G(); } }\n",
    "kotlin": "fun f() { g() }\n",
    "swift": "func f() { g() }\n",
    "php": "<?php\nfunction f() { g(); }\n",
    "fortran": "subroutine f()\n  call g()\nend subroutine f\n",
    "scala": "object A { def f() = g() }\n",
    "lua": "function f() g() end\n",
}
UNPARSABLE_LINES = [
    "fn f() -> i32 { 1 }\n", "x = ) ;\n", "def f = \n", "<a b={c}/>\n", "end if\n",
    "} else {\n", "local x = function() end end\n", "a b c d;\n",
]


def tree_results(key, source):
    edges = [(e.caller, e.callee, e.is_external) for e in tessik.call_edges(key, source)]
    prints = [(p.name, p.kind, p.hash, p.node_count, p.start_byte, p.end_byte)
              for p in tessik.function_fingerprints(key, source, 1)]
    graph = tessik.function_cfg(key, source, "f")
    graph = graph and (len(graph.blocks), graph.edges, graph.exits)
    return edges, prints, graph, tessik.import_sources(key, source.encode())


@pytest.mark.parametrize("key", FUNCTION_BEFORE_STRETCH)
def test_long_unparsable_stretches_return(key):
    source = FUNCTION_BEFORE_STRETCH[key] + "".join(UNPARSABLE_LINES) * 100

    def too_long(signum, frame):
        raise TooLong

    previous = signal.signal(signal.SIGALRM, too_long)
    signal.setitimer(signal.ITIMER_REAL, 120)
    try:
        first = tree_results(key, source)
        assert tree_results(key, source) == first
    except TooLong:
        pytest.fail(f"{key}: the calls did not end within 120 s")
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    assert first[1], "the stretch gives the tree some function-like node"


# On lines such as `(* abc` error recovery merges stack versions again and
# again, so that at the end of the input the stack holds paths from its top to
# its bottom whose number grows with the text, each holding every subtree on
# it. The parse took every one of them, in time and memory growing with the
# square of the text: 25 KB given the java key took 3.3 GB. It takes a few
# hundred at the most now.
MANY_PATHS = "(* abc\n" * 4_000

MEMORY_CHILD = textwrap.dedent(
    """
    import resource, sys, tessik
    source = sys.stdin.read()
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    tessik.call_edges(sys.argv[1], source)
    print((resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before) // 1024)
    """
)


@pytest.mark.skipif(SANITIZED, reason="the sanitizer's allocator holds freed memory back")
@pytest.mark.parametrize("key", ["java", "javascript", "typescript", "tsx"])
def test_stacks_with_many_paths_at_the_end_take_little_memory(key):
    run = subprocess.run([sys.executable, "-c", MEMORY_CHILD, key], input=MANY_PATHS,
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr[-2000:]
    assert int(run.stdout) < 200, f"{run.stdout.strip()} MB for {len(MANY_PATHS)} bytes"


# --- memory and reference counts over many calls ----------------------------

MID_SIZE_C = textwrap.dedent(
    """\
    #include <stdio.h>
    #include <stdlib.h>
    #include "config.h"
    #include "util/strings.h"

    #define MAX_ITEMS 64
    #define SQUARE(x) ((x) * (x))

    // tools:suppress lint:unused-macro
    #define UNUSED(x) (void)(x)

    struct item {
        int key;
        const char *name;
    };

    static int compare(const void *a, const void *b);
    static void report(const struct item *items, int count);

    static int compare(const void *a, const void *b) {
        const struct item *left = a;
        const struct item *right = b;
        if (left->key < right->key) return -1;
        if (left->key > right->key) return 1;
        return 0;
    }

    static int checksum(const struct item *items, int count) {
        int total = 0;
        for (int i = 0; i < count; i++) {
            if (items[i].name == NULL) continue;
            total += SQUARE(items[i].key);
            while (total > 1000000) {
                total -= 1000000;
                if (total < 0) break;
            }
        }
        do {
            total ^= total >> 3;
        } while (total > 4096);
        return total;
    }

    // tools:off format, lint
    static void report(const struct item *items, int count) {
        for (int i = 0; i < count; i++) printf("%d %s\\n", items[i].key, items[i].name);
        fflush(stdout);
    }
    // tools:on

    int run(int argc, char **argv) {
        struct item items[MAX_ITEMS];
        int (*order)(const void *, const void *) = &compare;
        int count = 0;
        for (int i = 1; i < argc && count < MAX_ITEMS; i++) {
            items[count].key = atoi(argv[i]);
            items[count].name = string_copy(argv[i]);
            count++;
        }
        qsort(items, count, sizeof items[0], order);
        report(items, count);
        // tools:suppress lint:magic-number HASH:abc123 JUSTIFICATION:exit code
        if (checksum(items, count) == 42) {
            return 3;
        } else if (count == 0) {
            fprintf(stderr, "no items\\n");
            return 1;
        }
        for (int i = 0; i < count; i++) free((void *)items[i].name);
        return order(&items[0], &items[0]);
    }

    int main(int argc, char **argv) {
        UNUSED(config_version());
        switch (run(argc, argv)) {
            case 0: return 0;
            default: return 1;
        }
    }
    """
)


def _attributes(cls):
    return [name for name, value in vars(cls).items()
            if isinstance(value, types.GetSetDescriptorType)]


CLASSES = ["LanguageInfo", "CallEdge", "BasicBlock", "FunctionCfg", "Fingerprint",
           "Suppression", "IgnoredRegion"]
ATTRIBUTES = {getattr(tessik, name): _attributes(getattr(tessik, name)) for name in CLASSES}


def read_everything(value):
    """Reads every attribute of every result object inside `value`."""
    attributes = ATTRIBUTES.get(type(value))
    if attributes is not None:
        for name in attributes:
            read_everything(getattr(value, name))
    elif isinstance(value, (list, tuple)):
        for item in value:
            read_everything(item)


SOURCE_BYTES = MID_SIZE_C.encode()
CALLS = [
    lambda: tessik.languages(),
    lambda: tessik.supported_languages_report(),
    lambda: tessik.call_edges("c", MID_SIZE_C),
    lambda: tessik.import_sources("c", SOURCE_BYTES),
    lambda: tessik.function_cfg("c", MID_SIZE_C, "run"),
    lambda: tessik.function_fingerprints("c", MID_SIZE_C, 0),
    lambda: tessik.suppressions("c", MID_SIZE_C),
    lambda: tessik.ignored_regions("c", MID_SIZE_C),
]
# The failure paths release what they made too.
FAILING_CALLS = [
    (ValueError, lambda: tessik.call_edges("klingon", MID_SIZE_C)),
    (ValueError, lambda: tessik.suppressions("tsx", MID_SIZE_C)),
    (TypeError, lambda: tessik.import_sources("c", MID_SIZE_C)),
    (TypeError, lambda: tessik.function_cfg("c", MID_SIZE_C)),
    (OverflowError, lambda: tessik.function_fingerprints("c", MID_SIZE_C, -1)),
]


def run_calls(rounds):
    for _ in range(rounds):
        for call in CALLS:
            read_everything(call())
        for error, call in FAILING_CALLS:
            try:
                call()
            except error:
                pass


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def reference_counts():
    shared = [None, True, False, *(getattr(tessik, name) for name in CLASSES)]
    return [sys.getrefcount(value) for value in shared]


@pytest.mark.skipif(SANITIZED, reason="the sanitizer's allocator holds freed memory back")
def test_many_calls_keep_memory_and_reference_counts_flat():
    results = [call() for call in CALLS]
    assert all(results[2:6]), "every analysis finds something in the source"
    assert len(results[6]) == 2 and len(results[7]) == 1
    del results

    run_calls(300)  # warm-up: caches, free lists and arenas settle
    gc.collect()
    before = resident_bytes(), sys.getallocatedblocks(), reference_counts()
    run_calls(10_000)
    gc.collect()
    after = resident_bytes(), sys.getallocatedblocks(), reference_counts()

    # A fault of the module repeats with every call: 10,000 times over. The
    # interpreter's own caches move the counts by a few hundred at most.
    assert after[0] - before[0] < 1 << 20, "resident memory grew"
    assert after[1] - before[1] < 1_000, "Python objects were left behind"
    moved = [a - b for a, b in zip(after[2], before[2])]
    assert all(abs(change) < 1_000 for change in moved), (
        f"reference counts of None, True, False and the result classes moved: {moved}")


# --- the 4 GiB source limit ---------------------------------------------------


def available_memory():
    with open("/proc/meminfo") as meminfo:
        for line in meminfo:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) * 1024
    return 0


FOUR_GIB = 1 << 32
TOO_LARGE = "^source too large: 4294967296 bytes; "


@pytest.mark.skipif(available_memory() < 12 << 30, reason="needs 12 GiB of available memory")
def test_sources_of_4_gib_are_refused():
    text = "a" * FOUR_GIB  # ASCII: its UTF-8 is the string's own buffer
    with pytest.raises(ValueError, match=TOO_LARGE):
        tessik.call_edges("c", text)
    with pytest.raises(ValueError, match=TOO_LARGE):
        tessik.function_cfg("c", text, "f")
    with pytest.raises(ValueError, match=TOO_LARGE):
        tessik.function_fingerprints("c", text, 0)
    del text
    data = bytes(FOUR_GIB)  # zeroed pages that are never touched
    with pytest.raises(ValueError, match=TOO_LARGE):
        tessik.import_sources("c", data)
