"""call_edges() against the same analysis written separately in Python over
py-tree-sitter (reference_calls.py), on real sources the machine already has:
every edge, its flag and the order must agree. py-tree-sitter's runtime and
grammars carry none of our patches, which may change trees with errors: only
sources that the reference parses without errors are compared."""

import glob
import os
import shutil
import sysconfig
from pathlib import Path

import pytest

import reference_parsers
import tessik
from reference_calls import call_edges as reference_call_edges

ROOT = Path(__file__).resolve().parent.parent
VENDOR = ROOT / "deps" / "vendor"

# Bytes taken per language: every n-th file in sorted order, so that the
# slice spans the whole tree (many authors, styles and some broken files) and
# the test takes a few seconds in all.
BUDGET = 800_000


def _npm_lib():
    node = shutil.which("node")
    if not node:
        return None
    return Path(os.path.realpath(node)).parents[1] / "lib" / "node_modules" / "npm"


def _sources(key):
    stdlib = Path(sysconfig.get_paths()["stdlib"])
    npm = _npm_lib()
    patterns = {
        "c": [VENDOR / "tree-sitter" / "src" / "**" / "*.[ch]"],
        "cpp": [ROOT / "src" / "**" / "*.[ch]pp", ROOT / "tests" / "cpp" / "**" / "*.[ch]pp"],
        "python": [stdlib / "**" / "*.py"],
        "javascript": [npm / "**" / "*.js"] if npm else [],
        "rust": [VENDOR / "**" / "*.rs"],
    }[key]
    paths = sorted({p for pattern in patterns for p in glob.glob(str(pattern), recursive=True)})
    paths = [p for p in paths if os.path.isfile(p)]
    total = sum(os.path.getsize(p) for p in paths)
    taken = []
    for path in paths[:: max(1, total // BUDGET)]:
        try:
            taken.append((path, Path(path).read_text(encoding="utf-8")))
        except (UnicodeDecodeError, OSError):
            continue
    return taken


@pytest.mark.parametrize("key", ["c", "cpp", "python", "javascript", "rust"])
def test_matches_the_py_tree_sitter_reference_on_a_real_corpus(key):
    files = _sources(key)
    if not files:
        pytest.skip(f"no {key} sources on this machine")
    parser = reference_parsers.parser(key)
    compared = internal = with_errors = 0
    for path, text in files:
        source = text.encode()
        root = parser.parse(source).root_node
        if root.has_error:
            with_errors += 1
            continue
        expected = reference_call_edges(root, source)
        got = [(e.caller, e.callee, e.is_external) for e in tessik.call_edges(key, text)]
        assert got == expected, path
        compared += len(got)
        internal += sum(not external for _, _, external in got)
    print(f"{key}: {len(files) - with_errors} files ({with_errors} with errors left out), "
          f"{compared} edges ({internal} internal)")
    assert compared > 0 and internal > 0
