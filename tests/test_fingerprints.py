"""function_fingerprints(): structure hashes of every function-like subtree."""

import glob
import os
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

import pytest

import reference_parsers
import tessik
from reference_fingerprint import UNKNOWN, reference_fingerprints, siphash, stream

FIELDS = ("name", "kind", "hash", "node_count", "start_byte", "end_byte", "start_line", "end_line")
ROOT = Path(__file__).resolve().parent.parent


def fingerprints(key, source, min_nodes=0):
    return tessik.function_fingerprints(key, source, min_nodes)


def record(fingerprint):
    return {field: getattr(fingerprint, field) for field in FIELDS}


def only(key, source):
    """The single record of `source` whose kind is not "program" or a token."""
    found = [f for f in fingerprints(key, source, 2) if f.kind != "program"]
    assert len(found) == 1, [record(f) for f in found]
    return found[0]


# --- int f(){return 1;}, node by node -----------------------------------------

INT_F_NODES = [
    ("function_definition", 3),
    ("primitive_type", 0),
    ("function_declarator", 2),
    ("identifier", 0),
    ("parameter_list", 2),
    ("(", 0),
    (")", 0),
    ("compound_statement", 3),
    ("{", 0),
    ("return_statement", 3),
    ("return", 0),
    ("number_literal", 0),
    (";", 0),
    ("}", 0),
]


def test_int_f_hashes_its_265_byte_stream():
    expected = stream(INT_F_NODES, b"int")
    assert len(expected) == 265
    assert expected.startswith(b"function_definition\xff\x03" + bytes(7))
    assert [record(f) for f in fingerprints("c", "int f(){return 1;}")] == [
        {
            "name": "f",
            "kind": "function_definition",
            "hash": siphash(expected),
            "node_count": 14,
            "start_byte": 0,
            "end_byte": 18,
            "start_line": 1,
            "end_line": 1,
        }
    ]


def test_hashes_of_2_to_the_63_and_above_read_as_positive_ints():
    value = fingerprints("c", "int f(){return 1;}")[0].hash
    assert value >= 2**63 and value == siphash(stream(INT_F_NODES, b"int"))


@pytest.mark.skipif(sys.hash_info.algorithm != "siphash13", reason="needs CPython's siphash13")
def test_reference_siphash13_agrees_with_cpython_str_hashing():
    # With PYTHONHASHSEED=0 CPython hashes bytes with SipHash-1-3 and a zero
    # key: a third implementation to check the reference against.
    messages = [b"a", bytes(range(7)), bytes(range(8)), bytes(range(63)), stream(INT_F_NODES)]
    script = f"print([hash(m) % 2**64 for m in {messages!r}])"
    env = dict(os.environ, PYTHONHASHSEED="0")
    out = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True,
                         check=True).stdout
    assert out.strip() == str([siphash(m) for m in messages])


# --- what enters the hash ----------------------------------------------------


@pytest.mark.parametrize(
    "key, first, second",
    [
        ("c", "int f(int a){return a+1;}", "int g(int b){return b+2;}"),
        ("c", "int f(){ /* one */ return 1; }", "int f(){ /* two words */ return 1; }"),
        ("c", "int f(){return 1;}", "int\nf ( )\n{\n    return 1 ;\n}"),
        ("python", "def f(a):\n    return a * 'x'\n", "def g(b):\n    return b * 'yz'\n"),
        ("javascript", "function f(a) { return a.b + 'x'; }", "function g(c) { return c.d+'y'; }"),
        # A C# method keeps its return type under "returns", which is not read.
        ("csharp", "class C { int M() { return 1; } }", "class C { long M() { return 1; } }"),
    ],
)
def test_names_literals_comment_words_and_layout_keep_the_hash(key, first, second):
    a, b = only(key, first), only(key, second)
    assert (a.hash, a.node_count) == (b.hash, b.node_count)


@pytest.mark.parametrize(
    "key, first, second",
    [
        ("c", "int f(int a){return a+1;}", "int f(int a){return a-1;}"),  # operator
        ("c", "void f(){for(;;){break;}}", "void f(){for(;;){continue;}}"),  # keyword
        ("c", "int f(S *s){return s->x;}", "int f(S s){return s.x;}"),  # punctuation
        ("javascript", "function f(a) { return a === 1; }", "function f(a) { return a == 1; }"),
        ("python", "def f(a):\n    return a and 1\n", "def f(a):\n    return a or 1\n"),
    ],
)
def test_operators_keywords_and_punctuation_change_the_hash(key, first, second):
    assert only(key, first).hash != only(key, second).hash


# Pairs that differ only in the text of the return type, whose node keeps its
# kind: the hash differs, the node count does not.
@pytest.mark.parametrize(
    "key, first, second",
    [
        ("c", "int f(){return 1;}", "char f(){return 1;}"),
        ("cpp", "T f(){return 1;}", "U f(){return 1;}"),
        ("rust", "fn f() -> i32 { 0 }", "fn f() -> u8 { 0 }"),
        ("python", "def f() -> int:\n    pass\n", "def f() -> str:\n    pass\n"),
        ("go", "package p\nfunc f() int { panic(0) }\n", "package p\nfunc f() bool { panic(0) }\n"),
        (
            "go",
            "package p\nfunc (t T) m() A { panic(0) }",
            "package p\nfunc (t T) m() B { panic(0) }",
        ),
        (
            "go",
            "package p\nvar v = func() A { panic(0) }",
            "package p\nvar v = func() B { panic(0) }",
        ),
        ("typescript", "function f(): A { return 1 }", "function f(): B { return 1 }"),
        ("tsx", "const f = (): A => 1;", "const f = (): B => 1;"),
        ("java", "class K { A f() { return null; } }", "class K { B f() { return null; } }"),
        ("csharp", "class C { void M() { A L() {} } }", "class C { void M() { B L() {} } }"),
        ("swift", "func f() -> Int { return 1 }", "func f() -> Bool { return 1 }"),
        ("scala", "object O { def f(): Int = 1 }", "object O { def f(): Long = 1 }"),
        ("php", "<?php function f(): A { return 1; }", "<?php function f(): B { return 1; }"),
    ],
)
def test_return_type_text_enters_the_hash(key, first, second):
    a, b = fingerprints(key, first, 2), fingerprints(key, second, 2)
    assert [f.node_count for f in a] == [f.node_count for f in b]
    function_a, function_b = a[-1], b[-1]
    assert function_a.hash != function_b.hash
    # The enclosing "program" roots and the C# method, which read no return
    # type of their own, see the changed type as an unchanged node.
    assert [f.hash for f in a[:-1]] == [f.hash for f in b[:-1]]


def test_a_comment_joins_the_subtree():
    plain = only("c", "int f(){return 1;}")
    commented = only("c", "int f(){/* c */ return 1;}")
    assert commented.node_count == plain.node_count + 1
    assert commented.hash != plain.hash


def test_nested_functions_follow_the_enclosing_one_which_includes_them():
    def outer_and_inner(inner_body, inner_type="int"):
        source = (
            "def outer(a):\n"
            f"    def inner() -> {inner_type}:\n"
            f"        return {inner_body}\n"
            "    return inner\n"
        )
        return fingerprints("python", source)

    outer, inner = outer_and_inner("1")
    assert (outer.name, inner.name) == ("outer", "inner")
    assert outer.start_byte < inner.start_byte < inner.end_byte <= outer.end_byte
    alone = only("python", "def inner() -> int:\n    return 1\n")
    assert inner.hash == alone.hash
    assert outer.node_count > inner.node_count

    changed_outer, changed_inner = outer_and_inner("1 + 1")
    assert changed_outer.hash != outer.hash
    grown = changed_inner.node_count - inner.node_count
    assert changed_outer.node_count == outer.node_count + grown

    # Only the candidate's own return type is read: the inner one enters the
    # outer hash as nodes, not as text.
    retyped_outer, retyped_inner = outer_and_inner("1", "str")
    assert retyped_outer.hash == outer.hash
    assert retyped_inner.hash != inner.hash


def test_lua_functions_in_expression_lists_take_the_variable_at_their_place():
    # The walk counts each function's place as it meets it; the names are
    # given when the function's subtree ends, after nested lists were named.
    source = (
        "a, b, c = function() end, 1, function() end, function() end\n"
        "x, y = function() u, v = 1, function() end end, function() end\n"
        "p, --[[c]] q = --[[d]] function() end, --[[e]] function() end\n"
        "return function() end, function() end\n"
    )
    names = [f.name for f in fingerprints("lua", source, 2)]
    assert names == ["a", "c", None, "x", "v", "y", "p", "q", None, None]


@pytest.mark.parametrize(
    "source",
    [
        "int f(){return 1;}",
        "int add(int a, int b) { return a + b; }",
        "static char *g(int *p) { *p = 0; return (char *)p; }",
    ],
)
def test_c_and_cpp_keys_hash_equal_trees_alike(source):
    assert [record(f) for f in fingerprints("c", source)] == [
        record(f) for f in fingerprints("cpp", source)
    ]


def test_c_and_cpp_keys_differ_where_their_trees_differ():
    # The C++ grammar wraps a condition in a "condition_clause".
    source = "int f(int i){ while (i) i--; return i; }"
    c, cpp = only("c", source), only("cpp", source)
    assert c.node_count == cpp.node_count and c.hash != cpp.hash


# --- candidates --------------------------------------------------------------


@pytest.mark.parametrize(
    "key, source",
    [
        ("javascript", "function f() {}\n"),
        ("typescript", "function f(): void {}\n"),
        ("tsx", "const f = () => <a/>;\n"),
        ("java", "class A { void m() {} }\n"),
        ("php", "<?php function f() {}\n"),
    ],
)
def test_program_roots_come_first_without_a_name(key, source):
    found = fingerprints(key, source, 2)
    assert len(found) >= 2
    root = found[0]
    assert (root.kind, root.name, root.start_byte, root.start_line) == ("program", None, 0, 1)
    assert root.node_count > found[1].node_count
    assert fingerprints(key, source, root.node_count)[0].kind == "program"
    assert all(f.kind != "program" for f in fingerprints(key, source, root.node_count + 1))


@pytest.mark.parametrize(
    "key, source, tokens",
    [
        ("javascript", "function f(){ return function(){}; }", ["function", "function"]),
        ("typescript", "function f(): A { return 1 }", ["function"]),
        ("tsx", "const g = function(){};", ["function"]),
        ("php", "<?php function f(){ return 1; }", ["function"]),
        ("lua", "local function f() end\nlocal g = function() end\n", ["function", "function"]),
        ("ada", "function F return Integer is begin return 1; end F;", ["function"]),
        ("swift", "func f() { let x = #function }", ["function"]),
        (
            "fortran",
            "program p\nend program p\n"
            "subroutine s\nend subroutine s\n"
            "function g()\nend function g\n",
            ["program", "subroutine", "function"],
        ),
    ],
)
def test_function_keyword_tokens_are_one_node_candidates_below_min_nodes_2(key, source, tokens):
    every = fingerprints(key, source, 0)
    assert [record(f) for f in every] == [record(f) for f in fingerprints(key, source, 1)]
    one_node = [f for f in every if f.node_count == 1]
    assert [f.kind for f in one_node] == tokens
    for token in one_node:
        assert token.name is None
        assert token.hash == siphash(token.kind.encode() + b"\xff" + bytes(8))
        assert token.end_byte - token.start_byte == len(token.kind)
    assert [record(f) for f in fingerprints(key, source, 2)] == [
        record(f) for f in every if f.node_count > 1
    ]


@pytest.mark.parametrize(
    "key, source, expected",
    [
        ("c", "", []),
        ("c", "int x;", []),
        ("javascript", "", [("program", 1)]),
        ("php", "", [("program", 1)]),
    ],
)
def test_sources_without_functions_give_empty_lists_or_the_root(key, source, expected):
    assert [(f.kind, f.node_count) for f in fingerprints(key, source)] == expected


def test_error_and_missing_nodes_are_hashed_like_others():
    complete = only("c", "int f(){ return 1; }")
    # The parser puts a missing ";" in place: same kinds, same stream.
    missing = only("c", "int f(){ return 1 }")
    assert (missing.hash, missing.node_count) == (complete.hash, complete.node_count)
    # An "ERROR" node around the stray literal joins the subtree.
    error = only("c", "int f(){ return 1 2; }")
    assert error.node_count == complete.node_count + 2
    statement = [("return_statement", 4), ("return", 0), ("ERROR", 1), ("number_literal", 0)]
    nodes = INT_F_NODES[:9] + statement + INT_F_NODES[11:]
    assert error.hash == siphash(stream(nodes, b"int"))


# --- min_nodes and the arguments ---------------------------------------------

SOURCE = "int first(){return 1;}\nint second(int a){return a;}\n"


def test_min_nodes_bounds():
    every = [record(f) for f in fingerprints("c", SOURCE, 0)]
    small, large = sorted(every, key=lambda r: r["node_count"])
    assert small["node_count"] < large["node_count"]
    at = lambda n: [record(f) for f in fingerprints("c", SOURCE, n)]  # noqa: E731
    assert at(1) == at(True) == at(False) == every
    assert at(small["node_count"]) == every
    assert at(small["node_count"] + 1) == [large]
    assert at(large["node_count"]) == [large]
    assert at(large["node_count"] + 1) == []
    assert at(2**64 - 1) == []

    class Index:
        def __index__(self):
            return large["node_count"]

    assert at(Index()) == [large]


@pytest.mark.parametrize(
    "key, min_nodes, error, message",
    [
        ("c", 2**64, OverflowError, None),
        ("c", -1, OverflowError, None),
        ("nope", -1, OverflowError, None),  # arguments are read before the key
        ("c", 1.5, TypeError, "^argument 'min_nodes': "),
        ("c", "3", TypeError, "^argument 'min_nodes': "),
        ("c", None, TypeError, "^argument 'min_nodes': "),
        ("nope", 3, ValueError, "^unknown language key: nope$"),
        ("C", 3, ValueError, "^unknown language key: C$"),
    ],
)
def test_argument_errors(key, min_nodes, error, message):
    with pytest.raises(error, match=message):
        tessik.function_fingerprints(key, SOURCE, min_nodes)


def test_source_must_be_str_and_encodable():
    with pytest.raises(TypeError, match="^argument 'source': "):
        tessik.function_fingerprints("c", SOURCE.encode(), 0)
    with pytest.raises(UnicodeEncodeError):
        tessik.function_fingerprints("c", "int f(){}\ud800", 0)


def test_keyword_arguments_give_the_positional_result():
    positional = [record(f) for f in tessik.function_fingerprints("c", SOURCE, 3)]
    for kwargs in (
        {"language_key": "c", "source": SOURCE, "min_nodes": 3},
        {"min_nodes": 3, "source": SOURCE, "language_key": "c"},
    ):
        assert [record(f) for f in tessik.function_fingerprints(**kwargs)] == positional
    mixed = tessik.function_fingerprints("c", min_nodes=3, source=SOURCE)
    assert [record(f) for f in mixed] == positional


def test_offsets_count_utf8_bytes_and_lines_count_from_1():
    prefix = "// é€😀\n/* ü\n */\n"
    body = "int f(){\n  return '€';\n}"
    found = fingerprints("c", prefix + body + "\n")
    assert len(found) == 1
    f = found[0]
    start = len(prefix.encode())
    assert (f.start_byte, f.end_byte) == (start, start + len(body.encode()))
    assert (f.start_line, f.end_line) == (4, 6)


def test_each_read_makes_a_fresh_object():
    f = fingerprints("c", SOURCE)[0]
    assert f.kind == f.kind and f.kind is not f.kind
    assert f.name == f.name and f.name is not f.name
    assert type(f) is tessik.Fingerprint
    for field in FIELDS:
        with pytest.raises(AttributeError):
            setattr(f, field, 1)
    assert fingerprints("c", SOURCE) is not fingerprints("c", SOURCE)


def test_deep_nesting_does_not_crash():
    depth = 100_000
    source = "int f(){" + "{" * depth + "}" * depth + "}"
    (f,) = fingerprints("c", source)
    assert f.node_count == 10 + 3 * depth


# --- differential test against py-tree-sitter --------------------------------


def _corpus():
    stdlib = Path(sysconfig.get_paths()["stdlib"])
    node = shutil.which("node")
    npm = Path(os.path.realpath(node)).parents[1] / "lib" / "node_modules" / "npm" if node else None
    vendor = ROOT / "deps" / "vendor"
    return {
        "c": sorted(glob.glob(str(vendor / "tree-sitter" / "src" / "*.c"))
                    + glob.glob(str(vendor / "tree-sitter-*" / "src" / "scanner.c"))),
        "cpp": sorted(glob.glob(str(ROOT / "src" / "*" / "*.cpp"))),
        "python": sorted(glob.glob(str(stdlib / "*.py")))[:40],
        "javascript": sorted(glob.glob(str(npm / "lib" / "**" / "*.js"), recursive=True))[:60]
        if npm
        else [],
        "rust": sorted(glob.glob(str(vendor / "tree-sitter" / "binding_rust" / "*.rs"))),
    }


@pytest.mark.parametrize("key", ["c", "cpp", "python", "javascript", "rust"])
def test_matches_the_py_tree_sitter_reference_on_a_real_corpus(key):
    files = _corpus()[key]
    if not files:
        pytest.skip(f"no {key} sources on this machine")
    parser = reference_parsers.parser(key)
    functions = named = with_errors = 0
    for path in files:
        text = Path(path).read_text(encoding="utf-8")
        source = text.encode()
        root = parser.parse(source).root_node
        if root.has_error:  # our patches may change trees with errors
            with_errors += 1
            continue
        expected = reference_fingerprints(root, source)
        got = [record(f) for f in tessik.function_fingerprints(key, text, 0)]
        assert len(got) == len(expected), path
        for have, want in zip(got, expected):
            if want["name"] is UNKNOWN:  # a shape the reference does not name
                del have["name"], want["name"]
            else:
                named += 1
            assert have == want, path
        functions += len(expected)
    print(f"{key}: {len(files) - with_errors} files ({with_errors} with errors left out), "
          f"{functions} functions, {named} names compared")
    assert functions > 0


# A function around a long stretch that the grammar cannot parse: error recovery
# extends one ERROR over the stretch hundreds of times, each time around the one
# before. The whole structure under the function (the kind and child count of
# every node, in the hash) is what the reference parser, py-tree-sitter, makes.
UNPARSABLE_STRETCHES = {
    "c": ("int f(void) {\n", "<a b={c}/>\n", "}\nint g(void) { return h(); }\n"),
    "cpp": ("int f() {\n", "def f(x): return x\n", "}\nint g() { return h(); }\n"),
    "javascript": ("function f() {\n", "fn f() -> i32 { 1 }\n", "}\nfunction g() { h(); }\n"),
    "python": ("def f():\n", "    fn f() -> i32 { 1 }\n", "def g():\n    return h()\n"),
    "rust": ("fn f() {\n", "local x = function() end end\n", "}\nfn g() { h() }\n"),
}


@pytest.mark.parametrize("key", UNPARSABLE_STRETCHES)
def test_functions_around_long_unparsable_stretches_match_the_reference(key):
    head, line, tail = UNPARSABLE_STRETCHES[key]
    text = head + line * 300 + tail
    source = text.encode()
    expected = reference_fingerprints(reference_parsers.parser(key).parse(source).root_node, source)
    got = [record(f) for f in tessik.function_fingerprints(key, text, 0)]
    assert max(f["node_count"] for f in got) > 1_000, "the stretch lies inside a function"
    assert len(got) == len(expected)
    for have, want in zip(got, expected):
        if want["name"] is UNKNOWN:  # a shape the reference does not name
            del have["name"], want["name"]
        assert have == want
