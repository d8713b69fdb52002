#!/usr/bin/env python3
"""Compares the syntax trees of two builds of the grammars, source by source.

Runs two builds of tools/tree_digest.cpp (one with every patch, one without
the patches under test) over the same sources and prefixes, and counts per
key: trees identical, trees that changed where the tree without the patches
had errors (or its parse ran out of budget), and trees that changed although
the tree without the patches was clean, which a patch must never do. Exits 1
when there is one of those, and names each. With --identical any changed tree
counts as one: for two builds, or two runs of one build, that must agree on
every tree (scripts/compare-wctype.sh).
"""

import argparse
import collections
import concurrent.futures
import subprocess
import sys


def digests(tool, lines, prefixes, budget):
    """{(key, path, cut): (status, digest)} of one build over `lines`."""
    result = subprocess.run(
        [tool, "--prefixes", str(prefixes), "--budget", str(budget)],
        input="".join(lines), capture_output=True, text=True, check=True)
    found = {}
    for row in result.stdout.splitlines():
        key, path, cut, status, digest = row.split("\t")
        found[(key, path, int(cut))] = (status, digest)
    return found


def run_build(tool, lines, prefixes, budget, jobs):
    shares = [lines[i::jobs] for i in range(jobs)]
    found = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for part in pool.map(lambda share: digests(tool, share, prefixes, budget), shares):
            found.update(part)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--with", dest="with_tool", required=True,
                        help="tree_digest built with every patch")
    parser.add_argument("--without", dest="without_tool", required=True,
                        help="tree_digest built without the patches under test")
    parser.add_argument("--prefixes", type=int, default=0)
    parser.add_argument("--budget", type=int, default=200_000)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--identical", action="store_true",
                        help="fail on any changed tree, not only on a clean one")
    parser.add_argument("--list-changed", action="store_true",
                        help="name every tree that changed, not only the failing ones")
    parser.add_argument("lists", nargs="+", help="files of KEY<TAB>PATH lines")
    args = parser.parse_args()

    lines = []
    for name in args.lists:
        with open(name, encoding="utf-8") as listing:
            lines.extend(line if line.endswith("\n") else line + "\n"
                         for line in listing if "\t" in line)
    before = run_build(args.without_tool, lines, args.prefixes, args.budget, args.jobs)
    after = run_build(args.with_tool, lines, args.prefixes, args.budget, args.jobs)

    counts = collections.defaultdict(collections.Counter)
    faults, changed = [], []
    for where, (status, digest) in sorted(before.items()):
        now_status, now_digest = after[where]
        row = counts[where[0]]
        row["trees"] += 1
        row[f"{status} before"] += 1
        if (status, digest) == (now_status, now_digest):
            row["identical"] += 1
        elif status == "clean" or args.identical:
            row[f"{status.upper()} TREE CHANGED"] += 1
            faults.append((where, status, now_status))
        else:
            row[f"changed ({status} before, {now_status} now)"] += 1
            changed.append((where, status, now_status))

    seen = {name for row in counts.values() for name in row}
    first = ["trees", "clean before", "errors before", "budget before", "identical"]
    columns = [c for c in first if c in seen] + sorted(seen - set(first))
    print("key\t" + "\t".join(columns))
    total = collections.Counter()
    for key in sorted(counts):
        total.update(counts[key])
        print(key + "\t" + "\t".join(str(counts[key][c]) for c in columns))
    print("all\t" + "\t".join(str(total[c]) for c in columns))
    for (key, path, cut), status, now_status in changed if args.list_changed else []:
        print(f"changed: key {key}, {path}, first {cut} bytes ({status} -> {now_status})",
              file=sys.stderr)
    for (key, path, cut), status, now_status in faults:
        print(f"{status} tree changed: key {key}, {path}, first {cut} bytes ({status} -> {now_status})",
              file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
