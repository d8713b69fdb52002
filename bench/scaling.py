#!/usr/bin/env python3
"""How the module's time grows with its input, for every key and function.

For every key it times a function (best of --repetitions) on a text of about
--size bytes and on four times that text, and prints the growth factor, where
four is linear. The texts:
  - own: the key's real text (build/bench/corpus.tsv, bench/corpus.py);
  - errors: that text with a line of stray brackets every 2 KB;
  - line: one long line of functions and calls, where the language allows it;
  - other keys' text: each other key's real text given this key;
  - generated shapes (shapes()) of broken or unusual text: a language's
    keywords repeated, strings opened and never closed (at top level and in
    a function), one long line of definitions without bodies, a list of
    functions in one expression, a long method-call chain, another
    language's lines, nested comments left open, openers that never close.
Every function runs on the key's own text, its errors and its long line and
on the generated shapes; call_edges alone on the other keys' text, where the
parse is what is measured. With --check it fails when a row grows more than
eight times (a row whose larger text takes under FLOOR is timed, not judged),
or when a call takes longer than --timeout.

Some inputs are left out on purpose, as their time grows faster for reasons
that docs/performance.md names: results that themselves grow faster than the
text (a chain's callee texts, the calls and fingerprints of nested
functions, nested include arguments), comment openers that the grammars'
generated lexers scan to the end of input, one per line, and Kotlin's
`fun for while do return` repeated, whose unfinished returns the runtime's
error recovery reduces again at every error.
"""

import argparse
import concurrent.futures
import pathlib
import signal
import subprocess
import sys
import time

import tessik

ROOT = pathlib.Path(__file__).resolve().parent.parent

KEYS = ["c", "cpp", "rust", "python", "javascript", "typescript", "tsx", "ada", "go", "java",
        "csharp", "kotlin", "swift", "php", "fortran", "scala", "lua"]

FUNCTIONS = ["call_edges", "import_sources", "function_fingerprints", "function_cfg",
             "suppressions", "ignored_regions"]

# A syntax error in every language, that opens no string or comment.
ERROR_LINE = ")]} ;; )]}\n"
ERROR_EVERY = 2048

# The least time of one timed run, and the time from which a call is run
# twice at most (see best()).
SAMPLE = 0.01
LONG = 0.1
# A row fails only when its larger text took at least this long: below it the
# comment scans, at several GB/s, time the caches more than the scan.
FLOOR = 0.001

# One line of functions and calls: (head, unit with {i}, tail). Fortran's
# lines are limited to 132 characters, so it has none.
LONG_LINES = {
    "c": ("", "int f{i}(int a) {{ return g{i}(a, {i}); }} ", ""),
    "cpp": ("", "int f{i}(int a) {{ return g{i}(a, {i}); }} ", ""),
    "rust": ("", "fn f{i}(a: i32) -> i32 {{ g{i}(a, {i}) }} ", ""),
    "python": ("x = [", "f{i}(a, {i}), ", "]\n"),
    "javascript": ("", "function f{i}(a) {{ return g{i}(a, {i}); }} ", ""),
    "typescript": ("", "function f{i}(a: number) {{ return g{i}(a, {i}); }} ", ""),
    "tsx": ("", "function f{i}(a: number) {{ return <A b={{g{i}(a, {i})}} />; }} ", ""),
    "ada": ("package body P is ", "procedure F{i} is begin G{i} (A, {i}); end F{i}; ",
            "end P;\n"),
    "go": ("package p; ", "func f{i}(a int) int {{ return g{i}(a, {i}) }}; ", "\n"),
    "java": ("class A { ", "int f{i}(int a) {{ return g{i}(a, {i}); }} ", "}\n"),
    "csharp": ("class A { ", "int F{i}(int a) {{ return G{i}(a, {i}); }} ", "}\n"),
    "kotlin": ("", "fun f{i}(a: Int) = g{i}(a, {i}); ", "\n"),
    "swift": ("", "func f{i}(a: Int) -> Int {{ return g{i}(a, {i}) }}; ", "\n"),
    "php": ("<?php ", "function f{i}($a) {{ return g{i}($a, {i}); }} ", "\n"),
    "scala": ("object A { ", "def f{i}(a: Int) = g{i}(a, {i}); ", "}\n"),
    "lua": ("", "local function f{i}(a) return g{i}(a, {i}) end ", "\n"),
}

C_KEYWORDS = ("auto break case char const continue default do double else enum extern float "
              "for goto if int long register return short signed sizeof static struct switch "
              "typedef union unsigned void volatile while")
JS_KEYWORDS = ("async await break case catch class const continue debugger default delete do "
               "else export extends finally for function if import in instanceof let new return "
               "super switch this throw try typeof var void while with yield")
TS_KEYWORDS = JS_KEYWORDS + (" interface type enum implements namespace declare abstract readonly "
                             "private public protected keyof satisfies")
KEYWORDS = {
    "c": C_KEYWORDS,
    "cpp": C_KEYWORDS + (" class namespace template typename public private protected virtual "
                         "friend operator new delete try catch throw using this constexpr"),
    "rust": ("as async await break const continue crate dyn else enum extern false fn for if "
             "impl in let loop match mod move mut pub ref return self Self static struct super "
             "trait true type unsafe use where while"),
    "python": ("def if class lambda async match await for while try except with return yield "
               "import from as global nonlocal pass break continue raise del assert elif else "
               "finally in is not and or"),
    "javascript": JS_KEYWORDS,
    "typescript": TS_KEYWORDS,
    "tsx": TS_KEYWORDS,
    "ada": ("abort abs abstract accept access aliased all and array at begin body case constant "
            "declare delay delta digits do else elsif end entry exception exit for function "
            "generic goto if in interface is limited loop mod new not null of or others out "
            "overriding package pragma private procedure protected raise range record rem "
            "renames requeue return reverse select separate some subtype synchronized tagged "
            "task terminate then type until use when while with xor"),
    "go": ("break case chan const continue default defer else fallthrough for func go goto if "
           "import interface map package range return select struct switch type var"),
    "java": ("abstract assert boolean break byte case catch char class const continue default "
             "do double else enum extends final finally float for goto if implements import "
             "instanceof int interface long native new package private protected public return "
             "short static strictfp super switch synchronized this throw throws transient try "
             "void volatile while"),
    "csharp": ("abstract as base bool break byte case catch char checked class const continue "
               "decimal default delegate do double else enum event explicit extern false "
               "finally fixed float for foreach goto if implicit in int interface internal is "
               "lock long namespace new null object operator out override params private "
               "protected public readonly ref return sbyte sealed short sizeof stackalloc static "
               "string struct switch this throw true try typeof uint ulong unchecked unsafe "
               "ushort using virtual void volatile while"),
    "kotlin": ("as break class continue do else false for fun if in interface is null object "
               "package return super this throw true try typealias typeof val var when while"),
    "swift": ("associatedtype class deinit enum extension fileprivate func import init inout "
              "internal let open operator private protocol public rethrows static struct "
              "subscript typealias var break case continue default defer do else fallthrough "
              "for guard if in repeat return switch where while as catch false is nil super "
              "self throw throws true try"),
    "php": ("abstract and array as break callable case catch class clone const continue "
            "declare default do echo else elseif empty enddeclare endfor endforeach endif "
            "endswitch endwhile extends final finally fn for foreach function global goto if "
            "implements include instanceof insteadof interface isset list match namespace new "
            "or print private protected public readonly require return static switch throw "
            "trait try unset use var while xor yield"),
    "fortran": ("program module subroutine function end if then else do while call integer real "
                "logical character type contains use implicit none intent in out allocate "
                "deallocate select case where forall return stop"),
    "scala": ("abstract case catch class def do else extends false final finally for forSome "
              "if implicit import lazy match new null object override package private protected "
              "return sealed super this throw trait try true type val var while with yield"),
    "lua": ("and break do else elseif end false for function goto if in local nil not or "
            "repeat return then true until while"),
}

# Where a text must start for the key to read code at all.
HEADS = {"php": "<?php\n"}

# Lines that open a string and never close it, inside a function: (head, line, tail).
OPEN_STRINGS_IN_A_FUNCTION = {
    "c": ("void f(void) {\n", '  x = "abc def\n', "}\n"),
    "cpp": ("void f() {\n", '  x = "abc def\n', "}\n"),
    "rust": ("fn f() {\n", '    x = "abc def\n', "}\n"),
    "python": ("def f():\n", '    x = "abc def\n', ""),
    "javascript": ("function f() {\n", '  x = "abc def\n', "}\n"),
    "typescript": ("function f() {\n", '  x = "abc def\n', "}\n"),
    "tsx": ("function f() {\n", '  x = "abc def\n', "}\n"),
    "ada": ("procedure P is\nbegin\n", '   X := "abc def\n', "end P;\n"),
    "go": ("package p\nfunc f() {\n", '\tx = "abc def\n', "}\n"),
    "java": ("class A {\n  void f() {\n", '    x = "abc def\n', "  }\n}\n"),
    "csharp": ("class A {\n  void F() {\n", '    x = "abc def\n', "  }\n}\n"),
    "kotlin": ("fun f() {\n", '    x = "abc def\n', "}\n"),
    "swift": ("func f() {\n", '    x = "abc def\n', "}\n"),
    "php": ("<?php\nfunction f() {\n", '  $x = "abc def\n', "}\n"),
    "fortran": ("program p\n", '  x = "abc def\n', "end program p\n"),
    "scala": ("object A {\n  def f() = {\n", '    x = "abc def\n', "  }\n}\n"),
    "lua": ("function f()\n", '  x = "abc def\n', "end\n"),
}

# One long line of definitions that never get a body: (head, unit, tail).
OPEN_DEFINITIONS = {
    "c": ("", "int f{i}(int a) ", "\n"),
    "cpp": ("", "int f{i}(int a) ", "\n"),
    "rust": ("", "fn f{i}(a: i32) -> i32 ", "\n"),
    "python": ("", "def f{i}(a): ", "\n"),
    "javascript": ("", "function f{i}(a) ", "\n"),
    "typescript": ("", "function f{i}(a: number): number ", "\n"),
    "tsx": ("", "function f{i}(a: number): number ", "\n"),
    "ada": ("package body P is ", "procedure F{i} is ", "\n"),
    "go": ("package p; ", "func f{i}(a int) int ", "\n"),
    "java": ("class A { ", "int f{i}(int a) ", "\n"),
    "csharp": ("class A { ", "int F{i}(int a) ", "\n"),
    "kotlin": ("", "fun f{i}(a: Int) = ", "\n"),
    "swift": ("", "func f{i}(a: Int) -> Int ", "\n"),
    "php": ("<?php ", "function f{i}($a) ", "\n"),
    "scala": ("object A { ", "def f{i} = ", "\n"),
    "lua": ("", "local f{i} = ", "\n"),
}

# A list of functions in one expression: (head, unit, tail).
FUNCTION_LISTS = {
    "cpp": ("void f() { auto x = {", "[]() {{ return {i}; }}, ", "}; }\n"),
    "rust": ("fn f() { let x = [", "|| {i}, ", "]; }\n"),
    "python": ("x = [", "lambda: {i}, ", "]\n"),
    "javascript": ("x = [", "function() {{ return {i}; }}, ", "];\n"),
    "typescript": ("x = [", "function(): number {{ return {i}; }}, ", "];\n"),
    "tsx": ("x = [", "() => <A b={{{i}}} />, ", "];\n"),
    "go": ("package p\nvar x = []func() int{", "func() int {{ return {i} }}, ", "}\n"),
    "java": ("class A { Runnable[] x = {", "() -> {{ g({i}); }}, ", "}; }\n"),
    "csharp": ("class A { System.Action[] x = {", "() => {{ G({i}); }}, ", "}; }\n"),
    "kotlin": ("val x = listOf(", "fun() = {i}, ", ")\n"),
    "swift": ("let x = [", "{{ {i} }}, ", "]\n"),
    "php": ("<?php $x = [", "function() {{ return {i}; }}, ", "];\n"),
    "scala": ("object A { val x = List(", "() => {i}, ", ") }\n"),
    "lua": ("return ", "function() return {i} end, ", "function() end\n"),
}

# One long method-call chain: (head, unit, tail). Its callee texts grow with
# the square of its length, so call_edges is timed on many short chains.
CHAINS = {
    "c": ("void f(void) { x = a", ".b()", "; }\n"),
    "cpp": ("void f() { x = a", ".b()", "; }\n"),
    "rust": ("fn f() { let x = a", ".b()", "; }\n"),
    "python": ("x = a", ".b()", "\n"),
    "javascript": ("x = a", ".b()", ";\n"),
    "typescript": ("x = a", ".b()", ";\n"),
    "tsx": ("x = a", ".b()", ";\n"),
    "go": ("package p\nfunc f() { x = a", ".b()", " }\n"),
    "java": ("class A { void f() { x = a", ".b()", "; } }\n"),
    "csharp": ("class A { void F() { x = a", ".B()", "; } }\n"),
    "kotlin": ("fun f() { x = a", ".b()", " }\n"),
    "swift": ("func f() { x = a", ".b()", " }\n"),
    "php": ("<?php $x = $a", "->b()", ";\n"),
    "scala": ("object A { val x = a", ".b()", " }\n"),
    "lua": ("x = a", ":b()", "\n"),
}
SHORT_CHAIN_CALLS = 20

# Repeated lines, each key its own: {shape: {key: (head, unit, tail)}}.
LINES = {
    # Another language's lines.
    "rust lines": {key: ("", "fn f{i}() -> i32 {{ 1 }}\n", "") for key in ("c", "cpp")},
    # A chain of unfinished assignments inside one function.
    "x = ) ;": {key: ("void f(void) {\n", "  x = ) ;\n", "}\n") for key in ("c", "cpp")},
    # An ML comment opener, which no key's grammar knows.
    "(* abc": {key: ("", "(* abc\n", "")
               for key in ("java", "javascript", "typescript", "tsx")},
    # Block comments that nest, left open.
    "/* /* */": {"kotlin": ("", "/* /* */\nval x{i} = f({i})\n", "")},
    "banners": {"kotlin": ("", "/*\n/*****************\n/* Helper types\n/*****************\n */\n"
                           "fun f{i}() = g({i})\n", "")},
    # Openers the hand-written lexers scan, never closed: one per line, and
    # between functions.
    "/*": {key: ("", "/*\n", "") for key in ("kotlin", "swift")},
    "/**": {key: ("", "/**\n", "") for key in ("kotlin", "swift")},
    "/* between": {"kotlin": ("", "fun f{i}() = g({i})\n/*\n", ""),
                   "swift": ("", "func f{i}() {{ g({i}) }}\n/*\n", "")},
    'r#"': {"rust": ("", 'r#"\n', "")},
    'br##"': {"rust": ("", 'br##"\n', "")},
    'r#" between': {"rust": ("", 'fn f{i}() {{ g({i}) }}\nr#"\n', "")},
    '#"': {"swift": ("", '#"\n', "")},
    '##"""': {"swift": ("", '##"""\n', "")},
    '#" between': {"swift": ("", 'func f{i}() {{ g({i}) }}\n#"\n', "")},
    "[[": {"lua": ("", "[[\n", "")},
    "[==[": {"lua": ("", "[==[\n", "")},
    "--[[": {"lua": ("", "--[[\n", "")},
    "--[==[": {"lua": ("", "--[==[\n", "")},
    "[[ between": {"lua": ("", "function f{i}() g({i}) end\n[[\n", "")},
}


TABLE_HEAD = "| key | text | function | small s | large s | growth |\n|---|---|---|---|---|---|\n"


class TooLong(Exception):
    pass


def too_long(signum, frame):
    raise TooLong


def calls(key, functions):
    """{function name: a call of it on (text, its UTF-8 bytes)} for the key."""
    every = {
        "call_edges": lambda text, data: tessik.call_edges(key, text),
        "import_sources": lambda text, data: tessik.import_sources(key, data),
        "function_fingerprints": lambda text, data: tessik.function_fingerprints(key, text, 5),
    }
    if key in ("c", "cpp", "rust"):
        every["function_cfg"] = lambda text, data: tessik.function_cfg(key, text, "f")
    if key != "tsx":
        every["suppressions"] = lambda text, data: tessik.suppressions(key, text)
        every["ignored_regions"] = lambda text, data: tessik.ignored_regions(key, text)
    return {name: call for name, call in every.items() if name in functions}


def timed(body, count, timeout):
    """Seconds per call of `body`, called `count` times, or None past `timeout` s."""
    signal.setitimer(signal.ITIMER_REAL, timeout)
    start = time.perf_counter()
    try:
        for _ in range(count):
            body()
    except TooLong:
        return None
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
    return (time.perf_counter() - start) / count


def best(repetitions, body, timeout):
    """The shortest time of one call of `body` over `repetitions` runs, or None when
    one runs past `timeout` s. A call that takes under SAMPLE s is run as often
    as fills SAMPLE in each run, and its time is their mean, so that the fast
    comment scans are timed above the clock's and the interpreter's noise."""
    first = timed(body, 1, timeout)
    if first is None:
        return None
    times, count = [first], 1
    if first >= LONG:
        # A long call's time varies little: two runs are enough.
        repetitions = min(repetitions, 2)
    elif first < SAMPLE:
        times, count = [], int(SAMPLE / max(first, 1e-7)) + 1
    while len(times) < repetitions:
        seconds = timed(body, count, timeout)
        if seconds is None:
            return None
        times.append(seconds)
    return min(times)


def growth(call, text, large, repetitions, timeout):
    """(seconds for `text`, seconds for `large`, their ratio); None for a time past `timeout`."""
    small_data, large_data = text.encode(), large.encode()
    small_seconds = best(repetitions, lambda: call(text, small_data), timeout)
    if small_seconds is None:
        return None, None, None
    large_seconds = best(repetitions, lambda: call(large, large_data), timeout)
    if large_seconds is None:
        return small_seconds, None, None
    return small_seconds, large_seconds, large_seconds / small_seconds


def real_texts(size):
    """{key: about `size` bytes of the key's real text, whole lines}."""
    files = {}
    for line in (ROOT / "build" / "bench" / "corpus.tsv").read_text().splitlines():
        key, _, path = line.partition("\t")
        files.setdefault(key, []).append(path)
    texts = {}
    for key, paths in files.items():
        parts, taken = [], 0
        for path in paths:
            text = pathlib.Path(path).read_text(encoding="utf-8")
            if not text.endswith("\n"):
                text += "\n"
            parts.append(text)
            taken += len(text.encode())
            if taken >= size:
                break
        texts[key] = cut_at_line(("".join(parts) * (1 + size // max(taken, 1))), size)
    return texts


def cut_at_line(text, size):
    """The whole lines of `text` that fit in `size` bytes (at least one)."""
    data = text.encode()[:size]
    end = data.rfind(b"\n") + 1
    return data[: end or len(data)].decode("utf-8", "ignore")


def with_errors(text):
    lines, out, since = text.splitlines(keepends=True), [], 0
    for line in lines:
        out.append(line)
        since += len(line.encode())
        if since >= ERROR_EVERY:
            out.append(ERROR_LINE)
            since = 0
    return "".join(out)


def repeated(head, unit, tail, size):
    """`head`, then `unit` (formatted with its count {i}) until `size` bytes, then `tail`."""
    parts, taken, i = [head], len(head), 0
    while taken < size - len(tail):
        part = unit.format(i=i)
        parts.append(part)
        taken += len(part)
        i += 1
    return "".join(parts) + tail


def keyword_lines(key):
    words = KEYWORDS[key].split()
    lines = [" ".join(words[start:start + 10]) for start in range(0, len(words), 10)]
    return HEADS.get(key, ""), "\n".join(lines).replace("{", "{{").replace("}", "}}") + "\n", ""


def short_chains(key):
    head, unit, tail = CHAINS[key]
    line = head + unit * SHORT_CHAIN_CALLS + tail
    return "", line.replace("{", "{{").replace("}", "}}"), ""


def shapes(key):
    """(name, (head, unit, tail), functions) of the generated texts for the key."""
    every = FUNCTIONS
    yield "keywords", keyword_lines(key), every
    yield "open strings", (HEADS.get(key, ""), '"abc def\n', ""), every
    yield "open strings in a function", OPEN_STRINGS_IN_A_FUNCTION[key], every
    if key in OPEN_DEFINITIONS:
        yield "open definitions", OPEN_DEFINITIONS[key], every
    if key in FUNCTION_LISTS:
        yield "function list", FUNCTION_LISTS[key], every
    if key == "lua":
        yield "function list assigned", None, every
    if key in CHAINS:
        yield "chain", CHAINS[key], [name for name in every if name != "call_edges"]
        yield "short chains", short_chains(key), ["call_edges"]
    for name, by_key in LINES.items():
        if key in by_key:
            yield name, by_key[key], every


def lua_assigned_functions(size):
    """`a0, a1, ... = function() end, ...`: one statement of about `size` bytes."""
    count = size // 30
    names = ", ".join(f"a{i}" for i in range(count))
    return names + " = " + ", ".join("function() end" for _ in range(count)) + "\n"


def rows(keys, size):
    """(key, text name, text of `size` bytes or so, four times that, functions) per row."""
    texts = real_texts(size)
    for key in keys:
        yield key, "own", texts[key], texts[key] * 4, FUNCTIONS
        errors = with_errors(texts[key])
        yield key, "errors", errors, errors * 4, FUNCTIONS
        if key in LONG_LINES:
            yield key, "line", repeated(*LONG_LINES[key], size), \
                repeated(*LONG_LINES[key], 4 * size), FUNCTIONS
        for other in KEYS:
            if other != key and other in texts:
                yield key, other, texts[other], texts[other] * 4, ["call_edges"]
        for name, parts, functions in shapes(key):
            if parts is None:
                yield key, name, lua_assigned_functions(size), \
                    lua_assigned_functions(4 * size), functions
            else:
                yield key, name, repeated(*parts, size), repeated(*parts, 4 * size), functions


def in_parallel(args):
    """Times each key in a process of its own, `args.jobs` at once, and prints
    their tables in the order of the keys."""
    options = [f"--size={args.size}", f"--repetitions={args.repetitions}",
               f"--texts={args.texts}", f"--functions={args.functions}",
               f"--timeout={args.timeout:g}"] + (["--check"] if args.check else [])

    def run(key):
        return subprocess.run([sys.executable, __file__, f"--keys={key}"] + options,
                              capture_output=True, text=True)

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        done = list(pool.map(run, args.keys.split(",")))
    print(f"time at {args.size / 1000:g} kB and at 4x, best of {args.repetitions}")
    print(TABLE_HEAD, end="")
    for result in done:
        print("".join(result.stdout.splitlines(keepends=True)[3:]), end="")
    for result in done:
        print(result.stderr, end="", file=sys.stderr)
    return max(result.returncode for result in done)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--size", type=int, default=50_000)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--keys", default=",".join(KEYS))
    parser.add_argument("--texts", default="",
                        help="comma-separated text names to time (default: all)")
    parser.add_argument("--functions", default=",".join(FUNCTIONS))
    parser.add_argument("--timeout", type=float, default=60,
                        help="seconds one call may take before its row counts as failed")
    parser.add_argument("--check", action="store_true",
                        help="fail when a row grows more than 8x")
    parser.add_argument("--jobs", type=int, default=1,
                        help="keys timed at once, each in a process of its own")
    args = parser.parse_args()
    if args.jobs > 1:
        return in_parallel(args)

    signal.signal(signal.SIGALRM, too_long)
    keys = args.keys.split(",")
    wanted_texts = set(filter(None, args.texts.split(",")))
    wanted_functions = args.functions.split(",")
    failed = []
    print(f"time at {args.size / 1000:g} kB and at 4x, best of {args.repetitions}")
    print(TABLE_HEAD, end="")
    warm = set()
    for key, name, text, large, functions in rows(keys, args.size):
        if key not in warm:
            # The first calls of a key fault in its grammar's tables and the
            # allocator's pools: make them before anything is timed.
            warm.add(key)
            for call in calls(key, FUNCTIONS).values():
                call(text, text.encode())
        if wanted_texts and name not in wanted_texts:
            continue
        for function, call in calls(key, functions).items():
            if function not in wanted_functions:
                continue
            small, big, ratio = growth(call, text, large, args.repetitions, args.timeout)
            if ratio is not None and ratio > 8 and big >= FLOOR:
                # A busy machine can slow one size's every run: time the row
                # again before calling it superlinear.
                again = growth(call, text, large, 2 * args.repetitions, args.timeout)
                if again[2] is not None and again[2] < ratio:
                    small, big, ratio = again
            shown = [f"{seconds:.3g}" if seconds is not None else f"> {args.timeout:g}"
                     for seconds in (small, big)]
            print(f"| {key} | {name} | {function} | {shown[0]} | {shown[1]} | "
                  f"{'-' if ratio is None else f'{ratio:.1f}x'} |", flush=True)
            if ratio is None or (ratio > 8 and big >= FLOOR):
                failed.append(f"{function} under {key} on {name} text: " + (
                    f"a call took more than {args.timeout:g} s" if ratio is None
                    else f"grew {ratio:.1f}x for 4x the input"))
    for line in failed:
        print(line, file=sys.stderr)
    return 1 if args.check and failed else 0


if __name__ == "__main__":
    sys.exit(main())
