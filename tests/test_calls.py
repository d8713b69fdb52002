"""call_edges(): callers named by the rules of each grammar, the call sites
they hold, and the argument handling of the function."""

import pytest

import tessik


def edges(key, source):
    return [(e.caller, e.callee, e.is_external) for e in tessik.call_edges(key, source)]


def case(id_, key, source, expected):
    return pytest.param(key, source, expected, id=id_)


# How each grammar's function-like nodes are named, shown by the edges they
# make: a named node is a caller, and its name is a defined name, so a call of
# that name is internal. An unnamed node is no caller and defines nothing.
NAMING = [
    # C and C++: the declarator search.
    case("c-pointer-return", "c", "int *f(void) { return f(); }", [("f", "f", False)]),
    case("c-pointer-to-pointer", "c", "char **g(void) { return g(); }", [("g", "g", False)]),
    case(
        "c-parenthesized-name",
        "c",
        "int (h)(void) { return h(); }\nvoid (k(void)) { k(); }",
        [],
    ),
    case("cpp-reference-return", "cpp", "int& r() { return r(); }\nint s() { return r(); }",
         [("s", "r", True)]),
    case("cpp-qualified", "cpp", "int A::B::m() { return helper(); }",
         [("A::B::m", "helper", True)]),
    case(
        "cpp-in-class",
        "cpp",
        "struct S {\n  ~S() { close(); }\n  void m() { m(); }\n"
        "  bool operator==(const S& o) const { return eq(o); }\n};",
        [("~S", "close", True), ("m", "m", False), ("operator==", "eq", True)],
    ),
    # Named by the "name" field.
    case("rust", "rust", "fn outer() { fn inner() { inner(); } let c = || outer(); }",
         [("outer", "inner", False), ("outer", "outer", False), ("inner", "inner", False)]),
    case("python", "python", "def f():\n    g = lambda: f()\n    def h(): h()\n",
         [("f", "f", False), ("f", "h", False), ("h", "h", False)]),
    case("java", "java", "class C { C() { init(); } void m() { m(); } }",
         [("C", "init", True), ("m", "m", False)]),
    case(
        "csharp",
        "csharp",
        "class C { C() { Init(); } void M() { int L() => L(); M(); } }",
        [("C", "Init", True), ("M", "L", False), ("M", "M", False), ("L", "L", False)],
    ),
    case("kotlin", "kotlin", "fun f() { val a = fun() { f() }; val l = { f() } }",
         [("f", "f", False), ("f", "f", False)]),
    # A declaration without a body ("function_declaration") is named too.
    case("scala", "scala", "trait T { def d(): Int; def f(): Int = f() + d() }",
         [("f", "f", False), ("f", "d", False)]),
    case("go", "go", "package p\nfunc F() { g := func() { g() }; g() }\nfunc (r T) M() { r.M() }",
         [("F", "g", True), ("F", "g", True), ("M", "r.M", True)]),
    case("swift-init", "swift",
         "struct S {\n  init() { setup() }\n  init(x: Int) { self.init() }\n}\nfunc setup() {}",
         [("init", "setup", False), ("init", "self.init", True)]),
    # Lua: by assignment position, table field and dotted name.
    case("lua-dotted", "lua", "function a.b:c() a.b:c() end\nlocal function loc() loc() end",
         [("a.b:c", "a.b:c", False), ("loc", "loc", False)]),
    case("lua-assignment-position", "lua",
         "x, y = 1, function() y() end\nx, t.y = 1, function() t.y() end\n"
         "local lv = function() lv() end",
         [("y", "y", False), ("lv", "lv", False)]),
    # Each function takes the variable at its own position; one past the last
    # variable takes none.
    case("lua-assignment-positions", "lua",
         "a, b, c = function() a() end, 1, function() c() end, function() d() end\n"
         "x = 1, function() x() end",
         [("a", "a", False), ("c", "c", False)]),
    case("lua-table-fields", "lua",
         "local t = { k = function() k() end, function() p() end, ['s'] = function() s() end }",
         [("k", "k", False)]),
    # Fortran and Ada.
    case(
        "fortran",
        "fortran",
        "program main\n  x = f(1)\ncontains\n  subroutine s()\n    call s()\n    y = s(2)\n"
        "  end subroutine s\n  integer function f(n)\n    f = abs(n)\n  end function f\n"
        "end program main\nmodule m\ncontains\n  module procedure mp\n    z = mp(1)\n"
        "  end procedure mp\nend module m\n",
        # The main program holds the call sites of the procedures it contains.
        [("main", "f", False), ("main", "s", False), ("main", "abs", True),
         ("s", "s", False), ("f", "abs", True), ("mp", "mp", False)],
    ),
    case(
        "ada",
        "ada",
        "procedure Main is\n"
        "   function Twice (X : Integer) return Integer is (Helper (X) * 2);\n"
        "   task body Worker is\n   begin\n      Work;\n   end Worker;\n"
        "   function Sq (X : Integer) return Integer is\n   begin\n      return Twice (X);\n"
        "   end Sq;\nbegin\n   Main;\nend Main;\n",
        [("Main", "Helper", True), ("Main", "Work", True), ("Main", "Twice", False),
         ("Main", "Main", False), ("Twice", "Helper", True), ("Worker", "Work", True),
         ("Sq", "Twice", False)],
    ),
]


@pytest.mark.parametrize("key, source, expected", NAMING)
def test_naming_rules_of_every_grammar(key, source, expected):
    assert edges(key, source) == expected


# javascript, typescript and tsx share these rules: anonymous functions are
# named by where they stand. Only the class field differs (below).
JAVASCRIPT_FAMILY = [
    pytest.param("function f() { f(); }\nfunction* gen() { gen(); }",
                 [("f", "f", False), ("gen", "gen", False)], id="declarations"),
    pytest.param("const a = () => a();", [("a", "a", False)], id="arrow-variable"),
    pytest.param("const o = { 'k': () => k(), m() { m(); } };",
                 [("'k'", "k", True), ("m", "m", False)], id="object-key-and-method"),
    pytest.param("x = () => x();\nrun(() => run());", [], id="arrow-assigned-or-passed"),
    pytest.param("const b = function named() { b(); };\nconst c = function () { c(); };",
                 [("named", "b", True), ("c", "c", False)], id="function-expressions"),
    pytest.param("const d = function* () { d(); };", [], id="generator-expression"),
]


@pytest.mark.parametrize("key", ["javascript", "typescript", "tsx"])
@pytest.mark.parametrize("source, expected", JAVASCRIPT_FAMILY)
def test_naming_in_the_javascript_family(key, source, expected):
    assert edges(key, source) == expected


@pytest.mark.parametrize(
    "key, expected",
    [
        # A "field_definition" names nothing.
        ("javascript", [("m", "m", False)]),
        # A "public_field_definition" names its value.
        ("typescript", [("f", "f", False), ("g", "g", False), ("m", "m", False)]),
        ("tsx", [("f", "f", False), ("g", "g", False), ("m", "m", False)]),
    ],
)
def test_class_fields_name_their_functions_in_typescript_only(key, expected):
    source = "class K { f = () => f(); g = function () { g(); }; m() { m(); } }"
    assert edges(key, source) == expected


EXTRACTION = [
    case("empty-source", "c", "", []),
    case("no-call-site", "c", "int f(void) { return 1; }", []),
    case("no-named-function", "javascript", "f(); (() => g())();", []),
    case("recursion-is-internal", "c", "int f(void) { return f(); }", [("f", "f", False)]),
    case("duplicates-kept-outer-call-first", "c", "void h(void) { f(g(x)); f(g(x)); }",
         [("h", "f", True), ("h", "g", True), ("h", "f", True), ("h", "g", True)]),
    case(
        "two-definitions-of-one-name",
        "c",
        "#ifdef X\nint f(void) { return a(); }\n#else\nint f(void) { return b(); }\n#endif\n",
        [("f", "a", True), ("f", "b", True)],
    ),
    # Callee texts are whole node texts, compared whole with the defined names.
    case("python-attribute", "python", "class A:\n    def update(self):\n        self.update()\n",
         [("update", "self.update", True)]),
    case(
        "rust-field-and-path",
        "rust",
        "impl S {\n    fn update(&self) { self.update(); config::load(p); }\n}",
        [("update", "update", False), ("update", "config::load", True)],
    ),
    case("go-selector", "go", "package p\nfunc F(x int) { fmt.Println(x) }",
         [("F", "fmt.Println", True)]),
    case("java-invocation-and-creation", "java",
         "class A { void m() { obj.run(); new ArrayList<Integer>(); } }",
         [("m", "run", True), ("m", "ArrayList<Integer>", True)]),
    case("javascript-chained-member", "javascript", "function f() { a.b().c(); }",
         [("f", "a.b().c", True), ("f", "a.b", True)]),
    case("callee-across-lines", "javascript", "function f() {\n  a\n    .b();\n}",
         [("f", "a\n    .b", True)]),
    case(
        "csharp-member-access-and-creation",
        "csharp",
        "class C { void M() { Console.WriteLine(1); this.M(); new List<int>(); } }",
        [("M", "Console.WriteLine", True), ("M", "this.M", True), ("M", "List<int>", True)],
    ),
    # Calls without a "function" field (kotlin, swift, fortran) are named by
    # their first named child.
    case("kotlin-calls-without-function-field", "kotlin",
         "fun f() { g(); obj.run(); emptyList<String>(); run { inner() } }\nfun g() {}",
         [("f", "g", False), ("f", "obj.run", True), ("f", "emptyList", True),
          ("f", "run", True), ("f", "inner", True)]),
    case("swift-calls-without-function-field", "swift",
         "func f() {\n  g()\n  obj.run(1)\n  items.map { visit($0) }\n}\nfunc g() {}",
         [("f", "g", False), ("f", "obj.run", True), ("f", "items.map", True),
          ("f", "visit", True)]),
    case("lua-function-call", "lua", "function f() obj:method(1); M.g(2) end",
         [("f", "obj:method", True), ("f", "M.g", True)]),
    case("ada-procedure-and-function-calls", "ada",
         "procedure P is\nbegin\n   Ada.Text_IO.Put_Line (Image (1));\nend P;\n",
         [("P", "Ada.Text_IO.Put_Line", True), ("P", "Image", True)]),
    # Macros are defined names.
    case(
        "c-macros-are-defined",
        "c",
        "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n#define HANDLER handler_impl\n"
        "int f(int x) { return MAX(x, 1) + HANDLER(x) + other(x); }",
        [("f", "MAX", False), ("f", "HANDLER", False), ("f", "other", True)],
    ),
    # A callee is internal by its whole text: one of the same size, or one that
    # a defined name starts with, is not.
    case(
        "same-size-and-prefix-names",
        "c",
        "#define MA(x) x\nint ab(void) { return ab() + ba() + MA(1) + MB(1) + abc() + a(); }",
        [("ab", "ab", False), ("ab", "ba", True), ("ab", "MA", False), ("ab", "MB", True),
         ("ab", "abc", True), ("ab", "a", True)],
    ),
    # Nested functions: walked for the enclosing caller unless it holds an
    # error; a lambda or closure is never a caller and never left out.
    case(
        "nested-without-error",
        "javascript",
        "function outer() {\n  function inner() { x(); }\n  y();\n}",
        [("outer", "x", True), ("outer", "y", True), ("inner", "x", True)],
    ),
    case(
        "nested-with-error",
        "javascript",
        "function outer() {\n  function inner() { x(); }\n  y();\n  run(() => cb());\n"
        "  const l = 1 +;\n}",
        [("outer", "y", True), ("outer", "run", True), ("inner", "x", True)],
    ),
    case(
        "python-lambda-with-error",
        "python",
        "def f():\n    g = lambda: k()\n    def inner():\n        n()\n    x = (1 +)\n",
        [("f", "k", True), ("inner", "n", True)],
    ),
    case(
        "cpp-lambda-with-error",
        "cpp",
        "void f() {\n  auto l = [] { return lam(); };\n"
        "  struct L { void m() { mm(); } };\n  int x = (1 +);\n}",
        [("f", "lam", True), ("m", "mm", True)],
    ),
    case(
        "rust-closure-with-error",
        "rust",
        "fn f() {\n    let c = || clo();\n    fn inner() { n(); }\n    let x = (1 +);\n}",
        [("f", "clo", True), ("inner", "n", True)],
    ),
    case(
        "kotlin-anonymous-function-with-error",
        "kotlin",
        "fun f() {\n  val a = fun() { anon() }\n  fun inner() { n() }\n  val x = (1 +)\n}",
        [("f", "anon", True), ("inner", "n", True)],
    ),
    case(
        "c-parenthesized-definition-with-error",
        "c",
        "void f() {\n  h(@);\n  void (inner(void)) { g(); }\n}",
        [("f", "g", True)],
    ),
    case(
        "c-keyword-named-definition-with-error",
        "c",
        "void f() {\n  MACRO(x)\n  switch (x) { case 1: g(); }\n  h(@);\n}",
        [("f", "g", True), ("switch", "g", True)],
    ),
    case(
        "c-other-named-definition-with-error",
        "c",
        "void f() {\n  MACRO(x)\n  other (x) { g(); }\n  h(@);\n}",
        [("other", "g", True)],
    ),
    case(
        "c-keyword-named-definition-without-error",
        "c",
        "void f() {\n  MACRO(x)\n  switch (x) { case 1: g(); }\n}",
        [("f", "g", True), ("switch", "g", True)],
    ),
]


@pytest.mark.parametrize("key, source, expected", EXTRACTION)
def test_call_sites(key, source, expected):
    assert edges(key, source) == expected


POINTERS = "int handler(int x) { return x; }\nint other(int x) { return x; }\n"

def pointer_case(id_, source, expected):
    return pytest.param(source, expected, id=id_)


FUNCTION_POINTERS = [
    pointer_case("address-of", "int use(void) { int (*fp)(int) = &handler; return fp(1); }",
         [("use", "handler", False)]),
    pointer_case("external-target", "int use(void) { int (*fp)(int) = missing; return fp(1); }",
         [("use", "missing", True)]),
    pointer_case(
        "last-assignment-wins-everywhere",
        "int use(void) { fp(0); int (*fp)(int) = handler; fp(1); fp = other; fp(2); }",
        [("use", "other", False), ("use", "other", False), ("use", "other", False)],
    ),
    pointer_case(
        "call-result-changes-nothing",
        "int use(void) { int (*fp)(int) = handler; fp = get(); fp(1); }",
        [("use", "get", True), ("use", "handler", False)],
    ),
    pointer_case("explicit-dereference",
                 "int use(void) { int (*fp)(int) = handler; (*fp)(1); }", []),
    pointer_case(
        "casts-and-parentheses",
        "int use(void) {\n  int (*a)(int) = (int (*)(int))(&other);\n"
        "  int n = 0, (*b)(int) = (handler);\n  a(1); b(2);\n}",
        [("use", "other", False), ("use", "handler", False)],
    ),
    pointer_case(
        "no-initialiser",
        "int use(void) { int (*bare)(int); bare = handler; bare(1); }",
        [("use", "bare", True)],
    ),
    pointer_case(
        "file-scope",
        "int (*global_fp)(int) = handler;\nint use(void) { return global_fp(1); }",
        [("use", "global_fp", True)],
    ),
    pointer_case(
        "no-chaining",
        "int use(void) { int (*fp)(int) = handler; int (*second)(int) = fp; second(1); }",
        [("use", "fp", True)],
    ),
    pointer_case(
        "plain-pointer-is-no-alias",
        "int use(void) { int *p = &handler; p(1); }",
        [("use", "p", True)],
    ),
]


@pytest.mark.parametrize("source, expected", FUNCTION_POINTERS)
def test_function_pointer_aliases(source, expected):
    assert edges("c", POINTERS + source) == expected


UNNAMED_CALL_FORMS = [
    case("cpp-qualified-and-template", "cpp",
         "void f() { ns::g(1); max<int>(1, 2); (fp)(1); }", []),
    case("c-parenthesized", "c", "void f(void) { (fp)(1); (*fp)(2); }", []),
    case("javascript-new", "javascript", "function f() { new Foo(); }", []),
    case("rust-macro", "rust", 'fn f() { println!("{}", g()); }', []),
    # php's object creation carries no "type" field.
    case("php-calls", "php",
         "<?php function f() { g(); $o->m(); K::s(); new Baz(1); }", []),
    case("fortran-subroutine-call", "fortran",
         "subroutine s()\n  call t(1)\nend subroutine s\n", []),
]


@pytest.mark.parametrize("key, source, expected", UNNAMED_CALL_FORMS)
def test_call_forms_outside_the_rules_give_nothing(key, source, expected):
    assert edges(key, source) == expected


# The argument handling of the frame, through call_edges.
ARGUMENT_ERRORS = [
    pytest.param((), {}, TypeError,
                 "call_edges() missing 2 required positional arguments: "
                 "'language_key' and 'source'",
                 id="missing-both"),
    pytest.param(("c",), {}, TypeError,
                 "call_edges() missing 1 required positional argument: 'source'",
                 id="missing-source"),
    pytest.param((), {"language_key": "c"}, TypeError,
                 "call_edges() missing 1 required positional argument: 'source'",
                 id="missing-source-keyword"),
    pytest.param(("c", "x", "y"), {}, TypeError,
                 "call_edges() takes 2 positional arguments but 3 were given",
                 id="too-many"),
    pytest.param(("c", "x"), {"language_key": "c"}, TypeError,
                 "call_edges() got multiple values for argument 'language_key'",
                 id="multiple-values"),
    pytest.param((), {"lang": "c", "source": "x"}, TypeError,
                 "call_edges() got an unexpected keyword argument 'lang'",
                 id="unexpected-keyword"),
    pytest.param(("cobol", b"x"), {}, TypeError,
                 "argument 'source': 'bytes' object cannot be converted to 'PyString'",
                 id="bytes-source-before-unknown-key"),
    pytest.param((1, "x"), {}, TypeError,
                 "argument 'language_key': 'int' object cannot be converted to 'PyString'",
                 id="int-key"),
    pytest.param((b"c", b"x"), {}, TypeError,
                 "argument 'language_key': 'bytes' object cannot be converted to 'PyString'",
                 id="bytes-key"),
    pytest.param(("cobol", "x"), {}, ValueError, "unknown language key: cobol", id="unknown-key"),
    pytest.param(("C", ""), {}, ValueError, "unknown language key: C", id="key-case-sensitive"),
]


@pytest.mark.parametrize("args, kwargs, error, message", ARGUMENT_ERRORS)
def test_argument_errors(args, kwargs, error, message):
    with pytest.raises(error) as raised:
        tessik.call_edges(*args, **kwargs)
    assert type(raised.value) is error
    assert str(raised.value) == message


def test_lone_surrogate_raises_unicode_encode_error():
    with pytest.raises(UnicodeEncodeError):
        tessik.call_edges("c", "\udcff")


class Text(str):
    pass


def test_keywords_in_any_order_and_str_subclasses():
    source = "int f(void) { return f(); }"
    assert edges("c", source) == [("f", "f", False)]
    assert [(e.caller, e.callee) for e in
            tessik.call_edges(source=Text(source), language_key=Text("c"))] == [("f", "f")]


def test_tsx_accepts_jsx():
    source = "function App() { return <div onClick={() => click()}>{render()}</div>; }"
    assert edges("tsx", source) == [("App", "click", True), ("App", "render", True)]


def test_call_edge_objects():
    first, second = tessik.call_edges("c", "void caller(void) { callee(); caller(); }")
    assert type(first) is tessik.CallEdge
    assert first.is_external is True and second.is_external is False
    assert first.caller == "caller" and first.caller is not first.caller
    assert first.callee == "callee"
    with pytest.raises(AttributeError):
        first.callee = "other"
    assert first.callee == "callee"
