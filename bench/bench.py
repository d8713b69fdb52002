#!/usr/bin/env python3
"""End-to-end speed of tessik's functions, in one run on one corpus.

For each language of build/bench/corpus.tsv (bench/corpus.py) that --keys
names (by default the seven of the table in docs/performance.md; the corpus
has all 17) it measures, best of --repetitions:
  - the bare parse, with the C++ benchmark (build/bench/tessik_bench), which
    links the same runtime and grammars as the module;
  - every public function end to end through Python (result objects
    included), as a ratio to that bare parse, and the comment scans in MB/s;
  - for call edges and fingerprints, the same analysis in Python over
    py-tree-sitter (same grammar versions): the speed-up of the module's
    analysis part (its time minus the bare parse) over the Python one (its
    time minus py-tree-sitter's parse), per byte, on a slice of the corpus.
It prints a Markdown table.
"""

import argparse
import json
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests"))

import reference_calls  # noqa: E402
import reference_fingerprint  # noqa: E402
import reference_parsers  # noqa: E402
import tessik  # noqa: E402



def best(repetitions, body):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        body()
        times.append(time.perf_counter() - start)
    return min(times)


def load_corpus(lines):
    corpus = {}
    for line in lines:
        key, _, file = line.partition("\t")
        data = pathlib.Path(file).read_bytes()
        corpus.setdefault(key, []).append((data.decode(), data))
    return corpus


def first_function(key, text):
    for record in tessik.function_fingerprints(key, text, 0):
        if record.name is not None:
            return record.name
    return "main"


def measure(key, files, parse_seconds, repetitions, reference_bytes):
    size = sum(len(data) for _, data in files)
    names = [first_function(key, text) for text, _ in files]
    calls = {
        "call_edges": lambda: [tessik.call_edges(key, t) for t, _ in files],
        "import_sources": lambda: [tessik.import_sources(key, d) for _, d in files],
        "function_cfg": lambda: [
            tessik.function_cfg(key, t, n) for (t, _), n in zip(files, names)
        ],
        "function_fingerprints": lambda: [
            tessik.function_fingerprints(key, t, 0) for t, _ in files
        ],
        "suppressions": lambda: [tessik.suppressions(key, t) for t, _ in files],
        "ignored_regions": lambda: [tessik.ignored_regions(key, t) for t, _ in files],
    }
    row = {"key": key, "megabytes": size / 1e6, "parse_mb_s": size / 1e6 / parse_seconds}
    for name, body in calls.items():
        if not hasattr(tessik, name):
            continue
        seconds = best(repetitions, body)
        row[name] = seconds
        row[name + "_ratio"] = seconds / parse_seconds
        row[name + "_mb_s"] = size / 1e6 / seconds

    # The Python equivalents, on a slice of the corpus (they are slow).
    if key in reference_parsers.GRAMMAR_MODULES:
        parser = reference_parsers.parser(key)
        part, taken = [], 0
        for text, data in files:
            if taken >= reference_bytes:
                break
            part.append((text, data))
            taken += len(data)
        share = taken / size
        ts_parse = best(1, lambda: [parser.parse(d) for _, d in part])
        references = {
            "call_edges": lambda: [
                reference_calls.call_edges(parser.parse(d).root_node, d) for _, d in part
            ],
            "function_fingerprints": lambda: [
                reference_fingerprint.reference_fingerprints(parser.parse(d).root_node, d, 0)
                for _, d in part
            ],
        }
        for name, body in references.items():
            if name not in row:
                continue
            python_analysis = best(1, body) - ts_parse
            module_analysis = max((row[name] - parse_seconds) * share, 1e-9)
            row[name + "_speedup"] = python_analysis / module_analysis
    return row


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--reference-bytes", type=int, default=300_000)
    parser.add_argument("--bench", default=str(ROOT / "build" / "bench" / "tessik_bench"))
    # The corpus has every key; the table shows these unless told otherwise.
    parser.add_argument("--keys", default="c,cpp,go,java,javascript,python,rust",
                        help="comma-separated language keys of the corpus to measure")
    args = parser.parse_args()

    corpus_path = ROOT / "build" / "bench" / "corpus.tsv"
    keys = set(args.keys.split(","))
    lines = [line for line in corpus_path.read_text().splitlines()
             if line.partition("\t")[0] in keys]
    with tempfile.NamedTemporaryFile("w", suffix=".tsv", dir=corpus_path.parent) as selected:
        selected.write("\n".join(lines) + "\n")
        selected.flush()
        native = json.loads(
            subprocess.run(
                [args.bench, selected.name, str(args.repetitions), "--json"],
                check=True,
                capture_output=True,
                text=True,
            ).stdout
        )
    corpus = load_corpus(lines)
    functions = ["call_edges", "import_sources", "function_cfg", "function_fingerprints"]
    print("| language | MB | parse MB/s | " + " | ".join(functions)
          + " | suppressions MB/s | ignored_regions MB/s | speed-up over Python: call_edges"
          " | function_fingerprints |")
    print("|" + "---|" * (len(functions) + 7))
    for key in sorted(corpus):
        row = measure(key, corpus[key], native[key]["parse"], args.repetitions,
                      args.reference_bytes)
        cells = [key, f"{row['megabytes']:.2f}", f"{row['parse_mb_s']:.1f}"]
        cells += [f"{row[f + '_ratio']:.2f}x" if f in row else "-" for f in functions]
        cells += [f"{row[f + '_mb_s']:.0f}" if f in row else "-"
                  for f in ("suppressions", "ignored_regions")]
        cells += [f"{row[f + '_speedup']:.0f}x" if f + "_speedup" in row else "-"
                  for f in ("call_edges", "function_fingerprints")]
        print("| " + " | ".join(cells) + " |", flush=True)


if __name__ == "__main__":
    main()
