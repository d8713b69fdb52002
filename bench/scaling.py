#!/usr/bin/env python3
"""How call_edges' time grows with its input, for every key.

For every key it times call_edges (best of --repetitions) on a text of
--size bytes and on four times that text, and prints the growth factor, for:
  - own: the key's real text (build/bench/corpus.tsv, bench/corpus.py);
  - errors: that text with a line of stray brackets every 2 KB;
  - line: one long line of functions and calls, where the language allows it;
  - other keys' text: each other key's real text given this key.
The larger text is the smaller one four times over (the long line four times
as long), so a parse whose cost is linear grows about four times. With --check it fails when a row grows more
than eight times, but for the rows listed in KNOWN_SUPERLINEAR.
"""

import argparse
import pathlib
import signal
import sys
import time

import tessik

ROOT = pathlib.Path(__file__).resolve().parent.parent

KEYS = ["c", "cpp", "rust", "python", "javascript", "typescript", "tsx", "ada", "go", "java",
        "csharp", "kotlin", "swift", "php", "fortran", "scala", "lua"]

# A syntax error in every language, that opens no string or comment.
ERROR_LINE = ")]} ;; )]}\n"
ERROR_EVERY = 2048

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

# Rows that grow faster than linear for a reason outside the lexers: the
# runtime's own error recovery on some foreign text. (key, text) -> reason.
KNOWN_SUPERLINEAR = {
    ("cpp", "ada"): "the runtime's error recovery: the cpp lexer takes no part in it",
}


class TooLong(Exception):
    pass


def too_long(signum, frame):
    raise TooLong


def best(repetitions, body, timeout):
    """The shortest of `repetitions` runs, or None when one runs past `timeout` s."""
    times = []
    for _ in range(repetitions):
        signal.setitimer(signal.ITIMER_REAL, timeout)
        start = time.perf_counter()
        try:
            body()
        except TooLong:
            return None
        finally:
            signal.setitimer(signal.ITIMER_REAL, 0)
        times.append(time.perf_counter() - start)
    return min(times)


def growth(key, text, large, repetitions, timeout):
    """(seconds for `text`, seconds for `large`, their ratio); None for a time past `timeout`."""
    small_seconds = best(repetitions, lambda: tessik.call_edges(key, text), timeout)
    large_seconds = best(repetitions, lambda: tessik.call_edges(key, large), timeout)
    if small_seconds is None or large_seconds is None:
        return small_seconds, large_seconds, None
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


def long_line(key, size):
    head, unit, tail = LONG_LINES[key]
    parts, taken, i = [head], len(head), 0
    while taken < size - len(tail):
        part = unit.format(i=i)
        parts.append(part)
        taken += len(part)
        i += 1
    return "".join(parts) + tail


def rows(keys, size):
    """(key, text name, text of `size` bytes or so, four times that) per row."""
    texts = real_texts(size)
    for key in keys:
        yield key, "own", texts[key], texts[key] * 4
        errors = with_errors(texts[key])
        yield key, "errors", errors, errors * 4
        if key in LONG_LINES:
            yield key, "line", long_line(key, size), long_line(key, 4 * size)
        for other in KEYS:
            if other != key and other in texts:
                yield key, other, texts[other], texts[other] * 4


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--size", type=int, default=50_000)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--keys", default=",".join(KEYS))
    parser.add_argument("--timeout", type=float, default=60,
                        help="seconds one call may take before its row counts as failed")
    parser.add_argument("--check", action="store_true",
                        help="fail when a row not known to be superlinear grows more than 8x")
    args = parser.parse_args()

    signal.signal(signal.SIGALRM, too_long)
    keys = args.keys.split(",")
    failed = []
    print(f"call_edges at {args.size / 1000:g} kB and at 4x, best of {args.repetitions}")
    print("| key | text | small s | large s | growth |")
    print("|---|---|---|---|---|")
    for key, name, text, large in rows(keys, args.size):
        known = KNOWN_SUPERLINEAR.get((key, name))
        small, big, ratio = growth(key, text, large, args.repetitions, args.timeout)
        if ratio is not None and ratio > 8 and not known:
            # A busy machine can slow one size's every run: time the row again
            # before calling it superlinear.
            again = growth(key, text, large, 2 * args.repetitions, args.timeout)
            if again[2] is not None and again[2] < ratio:
                small, big, ratio = again
        shown = [f"{seconds:.4f}" if seconds is not None else f"> {args.timeout:g}"
                 for seconds in (small, big)]
        mark = " (known)" if known and (ratio is None or ratio > 8) else ""
        print(f"| {key} | {name} | {shown[0]} | {shown[1]} | "
              f"{'-' if ratio is None else f'{ratio:.1f}x'}{mark} |", flush=True)
        if (ratio is None or ratio > 8) and not known:
            failed.append(f"{key} given {name} text: " + (
                f"a call took more than {args.timeout:g} s" if ratio is None
                else f"grew {ratio:.1f}x for 4x the input"))
    for line in failed:
        print(line, file=sys.stderr)
    return 1 if args.check and failed else 0


if __name__ == "__main__":
    sys.exit(main())
