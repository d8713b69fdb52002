#!/usr/bin/env python3
"""Collects a benchmark corpus from sources the machine already has.

Writes build/bench/corpus.tsv: one line per file, "KEY<TAB>PATH", at least
--megabytes MB per language where the machine has that much (files are taken
in sorted order, so the corpus is the same on every run of one machine).
Nothing of it is committed.
"""

import argparse
import glob
import os
import pathlib
import shutil
import subprocess
import sysconfig
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "build" / "bench"


def go_root():
    go = shutil.which("go")
    if not go:
        return None
    return subprocess.run([go, "env", "GOROOT"], capture_output=True, text=True).stdout.strip()


def npm_root():
    npm = shutil.which("npm")
    if not npm:
        return None
    return subprocess.run([npm, "root", "-g"], capture_output=True, text=True).stdout.strip()


def java_sources():
    """Unpacks the JDK's src.zip (when present) into build/bench/java."""
    archives = sorted(p for p in glob.glob("/usr/lib/jvm/*/lib/src.zip") if os.path.isfile(p))
    if not archives:
        return None
    target = OUT / "java"
    if not target.exists():
        with zipfile.ZipFile(archives[0]) as archive:
            members = [m for m in archive.namelist() if m.startswith("java.base/java/util/")]
            archive.extractall(target, members)
    return str(target)


def sources():
    """(key, root folder, file suffixes) in the order they are tried."""
    cargo = os.path.expanduser("~/.cargo/registry/src")
    yield "c", str(ROOT / "deps" / "vendor" / "tree-sitter" / "src"), (".c", ".h")
    yield "c", "/usr/include", (".h",)
    yield "cpp", "/usr/include/c++", ("",)
    yield "python", sysconfig.get_paths()["stdlib"], (".py",)
    yield "javascript", npm_root(), (".js",)
    yield "go", go_root() and os.path.join(go_root(), "src"), (".go",)
    yield "rust", str(ROOT / "deps" / "vendor"), (".rs",)
    yield "rust", cargo, (".rs",)
    yield "java", java_sources(), (".java",)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--megabytes", type=float, default=2.0)
    args = parser.parse_args()
    limit = int(args.megabytes * 1_000_000)
    OUT.mkdir(parents=True, exist_ok=True)
    taken = {}
    lines = []
    for key, root, suffixes in sources():
        if not root or not os.path.isdir(root) or taken.get(key, 0) >= limit:
            continue
        for folder, dirs, files in os.walk(root):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(folder, name)
                if not name.endswith(suffixes) or not os.path.isfile(path):
                    continue
                if key == "cpp" and "." in name and not name.endswith((".h", ".hpp", ".tcc")):
                    continue
                size = os.path.getsize(path)
                if size == 0 or size > 1_000_000:
                    continue
                try:
                    pathlib.Path(path).read_bytes().decode("utf-8")
                except UnicodeDecodeError:
                    continue
                lines.append(f"{key}\t{path}")
                taken[key] = taken.get(key, 0) + size
                if taken[key] >= limit:
                    break
            if taken.get(key, 0) >= limit:
                break
    (OUT / "corpus.tsv").write_text("\n".join(lines) + "\n")
    for key, size in taken.items():
        print(f"{key:12} {size / 1e6:6.2f} MB")


if __name__ == "__main__":
    main()
