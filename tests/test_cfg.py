"""function_cfg(): control-flow graphs of C, C++ and Rust functions."""

import pytest

import tessik

LABELS = {
    "fallthrough",
    "true_branch",
    "false_branch",
    "back_edge",
    "return",
    "break",
    "continue",
}


def cfg(key, source, name="f"):
    graph = tessik.function_cfg(key, source, name)
    if graph is not None:
        assert graph.entry == 0
        assert [block.id for block in graph.blocks] == list(range(len(graph.blocks)))
        assert all(label in LABELS for _, _, label in graph.edges)
        assert graph.exits == sorted(set(graph.exits))
    return graph


def text(source, byte_range):
    start, end = byte_range
    return source.encode()[start:end].decode()


def span(source, snippet):
    """The byte range of the one occurrence of `snippet` in `source`."""
    data, part = source.encode(), snippet.encode()
    assert data.count(part) == 1, snippet
    start = data.index(part)
    return (start, start + len(part))


def at(source, snippet, end=False):
    """The empty byte range at the start (or end) of `snippet`."""
    offset = span(source, snippet)[1 if end else 0]
    return (offset, offset)


def blocks(graph):
    """Every block as (statements, byte_range, condition_range), all byte ranges."""
    return [(b.statements, b.byte_range, b.condition_range) for b in graph.blocks]


def shape(source, graph):
    """The graph as plain texts: the statements of each block, the condition
    text of each block that has one, the edges and the exits."""
    statements = [[text(source, s) for s in b.statements] for b in graph.blocks]
    conditions = {
        b.id: text(source, b.condition_range) for b in graph.blocks if b.condition_range
    }
    return statements, conditions, graph.edges, graph.exits


# --- two complete graphs, every field ---

EXAMPLE_1 = """int f(int x) {
  if (x > 0) { x = 1; } else { return 2; }
  return x;
}
"""

EXAMPLE_2 = """int f(int n) {
  int s = 0;
  while (n > 0) {
    if (n == 3) break;
    s += n;
    n--;
  }
  return s;
}
"""


def test_graph_of_if_else_with_returns():
    src = EXAMPLE_1
    graph = cfg("c", src)
    assert blocks(graph) == [
        ([], at(src, "{\n  if"), span(src, "(x > 0)")),
        ([span(src, "x = 1;")], span(src, "x = 1;"), None),
        ([span(src, "return 2;")], span(src, "return 2;"), None),
        ([], at(src, "return 2;", end=True), None),
        ([span(src, "return x;")], span(src, "return x;"), None),
        ([], at(src, "return x;", end=True), None),
    ]
    assert graph.edges == [
        (0, 1, "true_branch"),
        (0, 2, "false_branch"),
        (2, 3, "return"),
        (1, 4, "fallthrough"),
        (4, 5, "return"),
    ]
    assert (graph.entry, graph.exits) == (0, [3, 5])


def test_graph_of_while_with_break():
    src = EXAMPLE_2
    graph = cfg("c", src)
    while_start = at(src, "while")
    if_start = at(src, "if (n == 3)")
    assert blocks(graph) == [
        ([span(src, "int s = 0;")], span(src, "int s = 0;"), None),
        ([], while_start, span(src, "(n > 0)")),
        ([span(src, "return s;")], span(src, "return s;"), None),
        ([], while_start, span(src, "(n == 3)")),
        ([span(src, "break;")], span(src, "break;"), None),
        ([], at(src, "break;", end=True), None),
        ([], if_start, None),
        (
            [span(src, "s += n;"), span(src, "n--;")],
            (span(src, "s += n;")[0], span(src, "n--;")[1]),
            None,
        ),
        ([], at(src, "return s;", end=True), None),
    ]
    assert graph.edges == [
        (0, 1, "fallthrough"),
        (1, 2, "false_branch"),
        (1, 3, "true_branch"),
        (3, 4, "true_branch"),
        (4, 2, "break"),
        (3, 6, "false_branch"),
        (6, 7, "fallthrough"),
        (7, 1, "back_edge"),
        (2, 8, "return"),
    ]
    assert (graph.entry, graph.exits) == (0, [8])


# --- construction rules: (key, source, statements per block, conditions, edges, exits) ---

FT, TB, FB, BE = "fallthrough", "true_branch", "false_branch", "back_edge"
RET, BRK, CONT = "return", "break", "continue"

CASES = {
    "empty body": ("c", "void f() {}", [[]], {}, [], [0]),
    "plain statements": (
        "c",
        "void f() { a(); int x = 1; b(); }",
        [["a();", "int x = 1;", "b();"]],
        {},
        [],
        [0],
    ),
    "rust expression statements lose their semicolon": (
        "rust",
        "fn f() { a(); let x = 1; b() }",
        [["a()", "let x = 1;", "b()"]],
        {},
        [],
        [0],
    ),
    "comments are statements": (
        "c",
        "void f() { /* a */ x(); // b\n}",
        [["/* a */", "x();", "// b"]],
        {},
        [],
        [0],
    ),
    "nested blocks are flattened": (
        "c",
        "void f() { { a(); { b(); } } c(); }",
        [["a();", "b();", "c();"]],
        {},
        [],
        [0],
    ),
    "if without else still makes its else block": (
        "c",
        "void f(int c) { if (c) a(); b(); }",
        [[], ["a();"], [], ["b();"]],
        {0: "(c)"},
        [(0, 1, TB), (0, 2, FB), (1, 3, FT), (2, 3, FT)],
        [3],
    ),
    "both branches return: the join has no incoming edge but flows on": (
        "c",
        "int f(int c) { if (c) return 1; else return 2; while (c) g(); }",
        [[], ["return 1;"], [], ["return 2;"], [], [], [], [], ["g();"]],
        {0: "(c)", 6: "(c)"},
        [(0, 1, TB), (1, 2, RET), (0, 3, FB), (3, 4, RET),
         (5, 6, FT), (6, 7, FB), (6, 8, TB), (8, 6, BE)],
        [2, 4, 7],
    ),
    "statements after return go into the terminated fresh block": (
        "c",
        "int f(int x) { return 1; a(); return 2; if (x) b(); }",
        [["return 1;"], ["a();", "return 2;"], [], ["b();"], [], []],
        {2: "(x)"},
        [(0, 1, RET), (1, 2, RET), (2, 3, TB), (2, 4, FB), (3, 5, FT), (4, 5, FT)],
        [1, 2, 5],
    ),
    "break and continue outside loops add no edge": (
        "c",
        "void f() { break; a(); continue; b(); }",
        [["break;"], ["a();", "continue;"], ["b();"]],
        {},
        [],
        [2],
    ),
    "labelled rust break targets the innermost loop": (
        "rust",
        "fn f() { 'outer: loop { loop { break 'outer; } } }",
        [[], [], [], ["break 'outer"], [], []],
        {},
        [(0, 1, FT), (1, 3, FT), (3, 4, BRK), (4, 1, BE)],
        [2],
    ),
    "rust loop: the header holds the body": (
        "rust",
        "fn f() { loop { g(); } }",
        [[], ["g()"], []],
        {},
        [(0, 1, FT), (1, 1, BE)],
        [2],
    ),
    "rust loop left by break": (
        "rust",
        "fn f() { loop { g(); break; } h(); }",
        [[], ["g()", "break"], ["h()"], []],
        {},
        [(0, 1, FT), (1, 2, BRK)],
        [2],
    ),
    "rust for has no condition, while let has one": (
        "rust",
        "fn f(v: Vec<i32>) { for x in v { g(x); } while let Some(y) = h() { continue; } }",
        [[], [], [], ["g(x)"], [], [], ["continue"], []],
        {4: "let Some(y) = h()"},
        [(0, 1, FT), (1, 2, FB), (1, 3, TB), (3, 1, BE),
         (2, 4, FT), (4, 5, FB), (4, 6, TB), (6, 4, CONT)],
        [5],
    ),
    "continue in a for loop skips the update": (
        "c",
        "void f(int n) { for (int i = 0; i < n; i++) { if (i == 2) continue; g(i); } }",
        [["int i = 0;"], [], [], [], ["continue;"], [], [], ["g(i);", "i++"]],
        {1: "i < n", 3: "(i == 2)"},
        [(0, 1, FT), (1, 2, FB), (1, 3, TB), (3, 4, TB),
         (4, 1, CONT), (3, 6, FB), (6, 7, FT), (7, 1, BE)],
        [2],
    ),
    "c for without condition, body ending in continue": (
        "c",
        "void f(int i) { for (;; i++) { continue; } }",
        [[], [], [], ["continue;"], []],
        {},
        [(0, 1, FT), (1, 2, FB), (1, 3, TB), (3, 1, CONT)],
        [2],
    ),
    "do-while with continue and return": (
        "c",
        "void f(int n) { do { if (n) continue; return; } while (n--); }",
        [[], [], [], [], ["continue;"], [], [], ["return;"], []],
        {1: "(n)", 2: "(n--)"},
        [(0, 1, FT), (1, 4, TB), (4, 2, CONT), (1, 6, FB),
         (6, 7, FT), (7, 8, RET), (2, 1, BE), (2, 3, FB)],
        [3, 8],
    ),
    "do-while falling into its condition": (
        "cpp",
        "void f(int n) { do { g(); } while (n); h(); }",
        [[], ["g();"], [], ["h();"]],
        {2: "(n)"},
        [(0, 1, FT), (1, 2, FT), (2, 1, BE), (2, 3, FB)],
        [3],
    ),
    "range-for, switch, try, goto and labels are plain statements": (
        "cpp",
        "void f(V v) { for (int x : v) { if (x) break; } switch (v.n) { case 0: break; }"
        " try { g(); } catch (...) { return; } goto end; end: h(); }",
        [
            [
                "for (int x : v) { if (x) break; }",
                "switch (v.n) { case 0: break; }",
                "try { g(); } catch (...) { return; }",
                "goto end;",
                "end: h();",
            ]
        ],
        {},
        [],
        [0],
    ),
    "rust match is a plain statement": (
        "rust",
        "fn f(x: i32) { match x { 0 => return, _ => {} } }",
        [["match x { 0 => return, _ => {} }"]],
        {},
        [],
        [0],
    ),
    # The fall-off block is the one current when the walk ends: after a
    # trailing loop that is the loop's exit block, not the block made last.
    "function ending in a while loop falls off its exit block": (
        "c",
        "void f(int n) { while (n) { n--; } }",
        [[], [], [], ["n--;"]],
        {1: "(n)"},
        [(0, 1, FT), (1, 2, FB), (1, 3, TB), (3, 1, BE)],
        [2],
    ),
    "return inside a trailing loop body": (
        "c",
        "void f(int n) { while (n) { return; } }",
        [[], [], [], ["return;"], []],
        {1: "(n)"},
        [(0, 1, FT), (1, 2, FB), (1, 3, TB), (3, 4, RET)],
        [2, 4],
    ),
    "return inside a trailing rust loop": (
        "rust",
        "fn f() { loop { if x { return; } } }",
        [[], [], [], ["return"], [], [], []],
        {1: "x"},
        [(0, 1, FT), (1, 3, TB), (3, 4, RET), (1, 5, FB), (5, 6, FT), (6, 1, BE)],
        [2, 4],
    ),
    # An else clause whose branch follows a comment: the comment is a
    # statement of the else block and the branch is still walked.
    "c comment before a compound else branch": (
        "c",
        "int f(int x) { if (x) a(); else /* c */ { return 1; } return 0; }",
        [[], ["a();"], ["/* c */", "return 1;"], [], ["return 0;"], []],
        {0: "(x)"},
        [(0, 1, TB), (0, 2, FB), (2, 3, RET), (1, 4, FT), (4, 5, RET)],
        [3, 5],
    ),
    "c line comment before a plain else branch": (
        "c",
        "void f(int x) { if (x) a(); else // c\n b(); }",
        [[], ["a();"], ["// c", "b();"], []],
        {0: "(x)"},
        [(0, 1, TB), (0, 2, FB), (1, 3, FT), (2, 3, FT)],
        [3],
    ),
    "rust comment before an else-if": (
        "rust",
        "fn f() { if x { a(); } else /* c */ if y { return; } }",
        [[], ["a()"], ["/* c */"], ["return"], [], [], [], []],
        {0: "x", 2: "y"},
        [(0, 1, TB), (0, 2, FB), (2, 3, TB), (3, 4, RET),
         (2, 5, FB), (5, 6, FT), (1, 7, FT), (6, 7, FT)],
        [4, 7],
    ),
    "rust else-if without a comment": (
        "rust",
        "fn f() { if x { a(); } else if y { return; } }",
        [[], ["a()"], [], ["return"], [], [], [], []],
        {0: "x", 2: "y"},
        [(0, 1, TB), (0, 2, FB), (2, 3, TB), (3, 4, RET),
         (2, 5, FB), (5, 6, FT), (1, 7, FT), (6, 7, FT)],
        [4, 7],
    ),
}


@pytest.mark.parametrize(
    "key, src, statements, conditions, edges, exits", CASES.values(), ids=CASES
)
def test_construction(key, src, statements, conditions, edges, exits):
    assert shape(src, cfg(key, src)) == (statements, conditions, edges, exits)


def test_empty_body_is_one_empty_block_at_the_body_start():
    src = "void f() {}"
    assert blocks(cfg("c", src)) == [([], at(src, "{}"), None)]


def test_for_update_goes_after_the_body():
    src = "void f(int n) { for (i = 0; i < n; i++) { f(); } }"
    graph = cfg("c", src)
    assert shape(src, graph)[:2] == ([["i = 0"], [], [], ["f();", "i++"]], {1: "i < n"})
    body = graph.blocks[3]
    assert body.byte_range == (span(src, "f();")[0], span(src, "i++")[1])
    # Ends where the update ends, before the body statement starts.
    assert body.statements == [span(src, "f();"), span(src, "i++")]
    assert body.byte_range[0] > span(src, "i++")[0]


# --- finding the function ---

SOURCES_WITH_F = {
    "python": "def f():\n    return 1\n",
    "tsx": "function f() { return 1; }",
    "javascript": "function f() { return 1; }",
    "typescript": "function f(): number { return 1; }",
    "go": "package p\nfunc f() { return }\n",
    "java": "class A { void f() { return; } }",
    "csharp": "class A { void f() { return; } }",
    "kotlin": "fun f() { return }",
    "swift": "func f() { return }",
    "php": "<?php function f() { return 1; }",
    "scala": "object A { def f() = { 1 } }",
    "lua": "function f() return 1 end",
    "ada": "procedure f is begin null; end f;",
    "fortran": "subroutine f()\nend subroutine f\n",
}


@pytest.mark.parametrize("key", SOURCES_WITH_F)
def test_keys_without_graph_rules_give_none(key):
    assert tessik.function_cfg(key, SOURCES_WITH_F[key], "f") is None


@pytest.mark.parametrize("key", ["klingon", "C", "Rust", "CPP", ""])
def test_unknown_key_raises(key):
    with pytest.raises(ValueError, match=f"^unknown language key: {key}$"):
        tessik.function_cfg(key, "void f() {}", "f")


@pytest.mark.parametrize(
    "key, src, name",
    [
        ("c", "void f() {}", "g"),
        ("c", "", "f"),
        ("c", "void f() {}", "F"),
        ("c", "void f() {}", " f"),
        ("c", "void f() {}", ""),
        ("c", "int f(void);", "f"),  # a declaration is no function node
        ("cpp", "int S::g(int a) { return a; }", "g"),
    ],
)
def test_no_matching_function_gives_none(key, src, name):
    assert tessik.function_cfg(key, src, name) is None


@pytest.mark.parametrize(
    "key, src, name, statements",
    [
        ("c", "int f() { return 1; } int f() { a(); }", "f", [["return 1;"], []]),
        # A member defined as deleted has no body: the free function is next.
        ("cpp", "struct S { void f() = delete; }; void f() { g(); }", "f", [["g();"]]),
        ("rust", "fn f() { fn f() { inner(); } outer(); }", "f",
         [["fn f() { inner(); }", "outer()"]]),
        ("cpp", "int S::g(int a) { return a; }", "S::g", [["return a;"], []]),
        ("rust", "mod m { fn ü() { a(); } }", "ü", [["a()"]]),
    ],
)
def test_candidate_choice(key, src, name, statements):
    assert shape(src, cfg(key, src, name))[0] == statements


def test_offsets_count_utf8_bytes():
    src = "// héllo wörld ✓\nvoid f() { a(); }"
    graph = cfg("c", src)
    assert graph.blocks[0].statements == [span(src, "a();")]
    assert graph.blocks[0].statements[0][0] != src.index("a();")


def test_every_read_makes_fresh_objects():
    graph = cfg("c", EXAMPLE_1)
    first, second = graph.blocks, graph.blocks
    assert first is not second
    assert all(a is not b for a, b in zip(first, second))
    assert blocks(graph) == [(b.statements, b.byte_range, b.condition_range) for b in first]
    assert all(type(b) is tessik.BasicBlock for b in first)
    assert type(graph) is tessik.FunctionCfg

    first.append(None)
    first[1].statements.append((0, 0))
    graph.edges.append((9, 9, "x"))
    graph.exits.clear()
    assert len(graph.blocks) == 6
    assert graph.blocks[1].statements == [span(EXAMPLE_1, "x = 1;")]
    assert len(graph.edges) == 5 and graph.exits == [3, 5]

    # A block lives on by itself, after its graph is gone.
    block = graph.blocks[0]
    del graph, first, second
    assert block.condition_range == span(EXAMPLE_1, "(x > 0)")
    with pytest.raises(AttributeError):
        block.id = 3


def test_keyword_arguments():
    positional = tessik.function_cfg("c", EXAMPLE_2, "f")
    by_keyword = tessik.function_cfg(function_name="f", source=EXAMPLE_2, language_key="c")
    assert blocks(positional) == blocks(by_keyword)
    assert (positional.edges, positional.exits) == (by_keyword.edges, by_keyword.exits)


def test_argument_errors_come_before_the_key():
    with pytest.raises(TypeError, match="^argument 'function_name': "):
        tessik.function_cfg("klingon", "", 1)
    with pytest.raises(TypeError, match="^argument 'source': "):
        tessik.function_cfg("c", b"void f() {}", "f")
    with pytest.raises(TypeError):
        tessik.function_cfg("c", "void f() {}")


def test_deep_nesting_completes():
    depth = 100_000
    blocks_src = "void f() {" + "{" * depth + "x();" + "}" * depth + "}"
    graph = cfg("c", blocks_src)
    assert shape(blocks_src, graph) == ([["x();"]], {}, [], [0])

    ifs_src = "void f(int a) {" + "if (a) " * depth + "x(); }"
    graph = cfg("c", ifs_src)
    assert len(graph.blocks) == 1 + 3 * depth
    assert len(graph.edges) == 4 * depth
    assert graph.exits == [3 * depth]
