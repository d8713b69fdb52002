"""Results do not follow the process's locale. The grammars' lexers ask
whether a character is white space, a letter or a digit; glibc answers after
LC_CTYPE, and under the C locale no character above 0x7F is either, so an
ideographic space or an accented letter next to a token gave other trees,
edges and hashes under LC_ALL=C, or after a program's setlocale, than under
C.UTF-8. The lexers are compiled against fixed classes, those of C.UTF-8
(deps/wctype), and these sources, which reach those questions under twelve
keys, must give the same results under every key in either locale."""

import json
import locale
import os
import subprocess
import sys

import tessik

TESTS = os.path.dirname(os.path.abspath(__file__))

KEYS = [info.key for info in tessik.languages()] + ["tsx"]

# Each in the language whose lexer it catches out: a non-ASCII space where a
# lexer skips white space (before a newline, a string, a heredoc's end, an
# operator), or a letter where it checks for one.
SOURCES = {
    "kotlin": 'fun f() { val s = """$éx"""; g() }\n'
              "fun h() = when (x) {\u3000in r -> 1\n  !in s -> 2\n  else -> 3\n}\n",
    "rust": "impl T for S { fn m(&self) -> f64 { g(0.é); 0.5\u3000} }\n",
    "javascript": "function f() {\n  let a = b\u2003\n  (g)()\n  h\u3000\n  i\u2028j()\n}\n",
    "csharp": 'class X { string T(int n) =>\u3000$@"n={n}\\"; '
              'void P() { var d =\u3000$$"""\n{{Q("x")}} «{»\n"""; R(); } }',
    "swift": "func g() throws {\u2003\n  do { try f() } catch { }\n}\n",
    "php": "<?php\nfunction f() {\n  $h = <<<EOT\n  x $v y\n\u1680EOT;\n  g();\n}\n",
    "fortran": "program p\nx = 1 + 2.5e3 - 3.d0 * 4.\u2003\ncall g()\nend program\n",
    "scala": "object A {\n  def f(x: Int) =\u3000\n    if x then g()\n    else h()\n}\n",
    "lua": "local M = {}\nfunction M.run(s)\u2003\n"
           "  --[[ split ]] return s:gsub([[%s+]], ' ')\nend\nreturn M",
    "cpp": 'auto s = R"\u3000(x)\u3000"; void f() { g(); }',
}


def all_results():
    """{"SOURCE KEY": [edges, fingerprints with hashes, imports]} of every source under every key."""
    found = {}
    for name, source in SOURCES.items():
        for key in KEYS:
            edges = [[e.caller, e.callee, e.is_external] for e in tessik.call_edges(key, source)]
            prints = [[p.name, p.kind, p.node_count, p.start_byte, p.end_byte, p.hash]
                      for p in tessik.function_fingerprints(key, source, 0)]
            found[f"{name} {key}"] = [edges, prints, tessik.import_sources(key, source.encode())]
    return json.loads(json.dumps(found))


CHILD = """
import json, locale, sys
sys.path.insert(0, sys.argv[1])
assert locale.setlocale(locale.LC_CTYPE) == "C", locale.setlocale(locale.LC_CTYPE)
import test_locale
print(json.dumps(test_locale.all_results()))
"""


def differ(results, expected):
    return [where for where in expected if results[where] != expected[where]]


def test_results_are_the_same_under_c_and_c_utf8():
    saved = locale.setlocale(locale.LC_CTYPE)
    try:
        locale.setlocale(locale.LC_CTYPE, "C.UTF-8")
        utf8 = all_results()
        locale.setlocale(locale.LC_CTYPE, "C")
        plain = all_results()
    finally:
        locale.setlocale(locale.LC_CTYPE, saved)
    # A child started under LC_ALL=C keeps the C locale (no coercion).
    child = subprocess.run(
        [sys.executable, "-c", CHILD, TESTS], capture_output=True, text=True,
        env={**os.environ, "LC_ALL": "C"}, timeout=120,
    )
    assert child.returncode == 0, child.stderr[-4000:]
    assert differ(plain, utf8) == []
    assert differ(json.loads(child.stdout), utf8) == []
