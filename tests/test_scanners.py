"""Sources that end anywhere. An editor's unsaved buffer or a file cut short
ends inside a string, a comment, a directive or an annotation, which is where
the grammars' hand-written lexers (their external scanners) are easiest to
catch out: a loop that waits for a character that never comes, or an index
that runs past a table. Every prefix of every sample in scanner_samples.py
goes through every tree analysis under every key. Such a loop cannot be
stopped by a signal, so each sample key's share runs in a child process that
reports its progress, and one that makes none for a while is killed and named
with its prefix. Under the sanitizers this is the check that no lexer reads
out of bounds at any cut."""

import json
import os
import subprocess
import sys
import tempfile
import textwrap
import threading
import time

import pytest

from scanner_samples import SAMPLES

TESTS = os.path.dirname(os.path.abspath(__file__))

# A step is one prefix under one key: four calls on at most a few hundred
# bytes, milliseconds even under the sanitizers with every child side by side.
STALL_SECONDS = 60

SWEEP = textwrap.dedent(
    """
    import sys, tessik
    sys.path.insert(0, sys.argv[1])
    from scanner_samples import SAMPLES
    keys = [info.key for info in tessik.languages()] + ["tsx"]
    for index, sample in enumerate(SAMPLES[sys.argv[2]]):
        data = sample.encode()
        for cut in range(len(data) + 1):
            if cut < len(data) and data[cut] & 0xC0 == 0x80:
                continue  # inside a UTF-8 sequence
            prefix = data[:cut]
            text = prefix.decode()
            for key in keys:
                print(index, cut, key, flush=True)
                tessik.call_edges(key, text)
                tessik.import_sources(key, prefix)
                tessik.function_cfg(key, text, "f")
                tessik.function_fingerprints(key, text, 0)
    print("done", flush=True)
    """
)


class Sweep:
    """One child process sweeping one sample key, and the last step it began."""

    def __init__(self, sample_key):
        self.sample_key = sample_key
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(
            [sys.executable, "-c", SWEEP, TESTS, sample_key],
            stdout=subprocess.PIPE, stderr=self.errors, text=True,
        )
        self.step = None
        self.seen = time.monotonic()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.step = line.split()
            self.seen = time.monotonic()

    def finish(self):
        """Waits for the child; kills it when it stalls. True if it stalled."""
        while self.process.poll() is None:
            if time.monotonic() - self.seen > STALL_SECONDS:
                self.process.kill()
                self.process.wait()
                self.reader.join()
                return True
            time.sleep(0.1)
        self.reader.join()
        return False

    def where(self):
        if self.step is None or self.step == ["done"]:
            return f"sample key {self.sample_key}"
        index, cut, key = self.step
        prefix = SAMPLES[self.sample_key][int(index)].encode()[: int(cut)]
        return f"key {key}, prefix {prefix!r} (sample {self.sample_key}[{index}])"

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read()[-4000:]


@pytest.fixture(scope="module")
def sweeps():
    """Starts every sample key's child at once; each test waits for its own."""
    started = {key: Sweep(key) for key in SAMPLES}
    yield started
    for sweep in started.values():
        if sweep.process.poll() is None:
            sweep.process.kill()
            sweep.process.wait()
        sweep.errors.close()


@pytest.mark.parametrize("sample_key", SAMPLES)
def test_every_prefix_under_every_key(sweeps, sample_key):
    sweep = sweeps[sample_key]
    stalled = sweep.finish()
    assert not stalled, f"no progress for {STALL_SECONDS} s at {sweep.where()}"
    assert sweep.process.returncode == 0, f"failed at {sweep.where()}:\n{sweep.stderr()}"
    assert sweep.step == ["done"]


# --- named cases -------------------------------------------------------------

# Runs in a child, as a lexer loop would never return and a wild write may
# crash: prints the call edges, the fingerprints and the import sources.
RESULTS = textwrap.dedent(
    """
    import json, sys, tessik
    key, source = sys.argv[1], sys.stdin.buffer.read().decode()  # line ends as given
    edges = [[e.caller, e.callee, e.is_external] for e in tessik.call_edges(key, source)]
    prints = [[p.name, p.kind, p.node_count, p.start_byte, p.end_byte]
              for p in tessik.function_fingerprints(key, source, 5)]
    print(json.dumps([edges, prints, tessik.import_sources(key, source.encode())]))
    """
)


def results_in_child(key, source):
    try:
        run = subprocess.run(
            [sys.executable, "-c", RESULTS, key], input=source,
            capture_output=True, text=True, timeout=STALL_SECONDS,
        )
    except subprocess.TimeoutExpired:
        pytest.fail(f"{key}: no result within {STALL_SECONDS} s")
    assert run.returncode == 0, run.stderr[-4000:]
    return json.loads(run.stdout)


# A function before the cut, whose call edge and fingerprint must survive it.
FUNCTION = {
    "swift": ("func f() { g() }\n", "function_declaration", 15),
    "kotlin": ("fun f() { g() }\n", "function_declaration", 15),
}

# Where the swift lexer read past its table of directive names (a directive
# name at the very end) and where the kotlin lexer skipped towards whitespace
# that never came (an annotation at the end, where a constructor, a getter or
# a setter may follow).
ENDINGS = [
    ("swift", ending + newline)
    for ending in ("#if", "#else", "#elseif", "#endif")
    for newline in ("", "\n")
] + [
    ("kotlin", "val x: Int\n  @A"),
    ("kotlin", "class A { constructor() }\n@x"),
    ("kotlin", "var x: Int\n    @"),
    ("kotlin", 'val x: Int\n/** doc */\n@SinceKotlin("'),
    ("kotlin", "class A {\n    val x: Int get() = 1\n    /** doc */\n"
               "    @Target(AnnotationTarget.ANNOTATION"),
]


@pytest.mark.parametrize("key, ending", ENDINGS, ids=[f"{k}:{e!r}" for k, e in ENDINGS])
def test_function_before_an_ending_survives(key, ending):
    before, kind, node_count = FUNCTION[key]
    edges, prints, _ = results_in_child(key, before + ending)
    assert edges == [["f", "g", True]]
    assert prints[0] == ["f", kind, node_count, 0, len(before) - 1]


# The shape of part of a C header, given the kotlin key: it never finished
# parsing, as the lexer took the rest of the text for one hidden token.
KOTLIN_C_HEADER = (
    "{s;        *\n"
    "\n"
    "#f 70\n"
    "  unsigned int aaaaa_aaa, aaaaa_aaaaa; /* aaaaaaaa aa aaaaa aa aaaaa aaaaa */\n"
    "\n"
    "  AAAAAAAAAA aaaa_aaaaa;        /* aaaaaa AAAA aaaaa aaaaa */\n"
    "  AAAAAAAAAA aaaa_aaaaaa;       /* aaaaaa AAAA aaaaa aaaaaa */\n"
    "   * aaa aaa_aaaaa aaa aaaa_aaaa aa aaaaa aa aa aaaaa aa aaaa aaaaaaaaaaa.\n"
    "   */\n"
    "\n"
    "  boolean aaa_aaaa_aa;          /* AAAA=aaaaaa aaaaaaaa aaaaaaaaaaa aaaa */\n"
    "  boolean aaaaa_aaaa;           /* AAAA=aaaaaaaaaa aaaaaa, AAAAA=Aaaaaaa */\n"
    "  boolean aaaaaaaa_aaaaaa;      /* AAAA=aaaaaaaa aaaaaaa aaaaaaaa aaaaa */\n"
    "fun f() { g() }\n"
)


def php_source(functions, newline="\n", tail=""):
    """A php source of these functions, one after another, and `tail`; and
    [name, kind, start, end] of each function, from where its text is."""
    source, spans = "<?php" + newline, []
    for text in functions:
        text = text.replace("\n", newline)
        start = len(source.encode())
        spans.append([text.split()[1].split("(")[0], "function_definition", start,
                      start + len(text.encode())])
        source += text + newline
    return source + tail.replace("\n", newline), spans


def php_functions(*functions, twin=None, **layout):
    """A php case: the fingerprints must hold each function, by name, just
    where its text is, and if `twin` (other functions of the same length) is
    given, be those of the twin, node counts and all. (The module finds no
    call edges in php.)"""
    source, spans = php_source(functions, **layout)

    def holds(edges, prints, imports):
        if [p[:2] + p[3:] for p in prints if p[1] == "function_definition"] != spans:
            return False
        return twin is None or prints == results_in_child("php", php_source(twin, **layout)[0])[1]

    return ("php", source, holds)


PHP_SECOND = ("function other($db) {\n    $sql = <<<SQL\n        SELECT 1\n        SQL;\n"
              "    return fetch($db, $sql);\n}")


def php_query(ending, opening="<<<SQL", lines=""):
    """A function whose heredoc (or nowdoc) ends with `ending` after its label."""
    return (f"function query($db, $where) {{\n    $sql = {opening}\n        SELECT * FROM t WHERE\n"
            f"{lines}        SQL{ending};\n    return run($db, $sql);\n}}")


PHP_INSIDE = ("function query($q) {\n    $s = <<<SQL\n    x $q %s;\n    y {$q} %s, z\n    SQL;\n"
              "    return run($s);\n}")

# Since PHP 7.3 a heredoc or a nowdoc ends at a line that starts, after its
# indentation, with the label and a character that cannot continue a name. The
# php lexer ended it only before `;`, `,`, `)` or the line end, so the string
# ran on over the code after it (here, over the next function); and it ended
# the string at the label in the middle of a line too, where it is text.
PHP_HEREDOC_ENDINGS = {
    f"php/{name}": case
    for name, case in [
        ("heredoc-end-before-concatenation", php_functions(php_query(" . $where"), PHP_SECOND)),
        ("heredoc-end-before-coalescing", php_functions(php_query(" ?? $where"), PHP_SECOND)),
        # The second heredoc ends before a line break, which the lexer took.
        ("heredoc-end-before-bracket", php_functions(
            "function query() {\n    $v = [<<<SQL\n      x\n      SQL];\n    return run($v);\n}",
            "function other() {\n    $v = [<<<SQL\n      y\n      SQL\n    ];\n"
            "    return fetch($v);\n}")),
        ("heredoc-end-with-crlf", php_functions(php_query(".$where"), PHP_SECOND, newline="\r\n")),
        ("nowdoc-end-before-concatenation", php_functions(
            php_query(" . $where", opening="<<<'SQL'"), PHP_SECOND)),
        # SQLX is a line of the body; only SQL before ` .` ends it.
        ("heredoc-label-continued-by-a-name", php_functions(
            php_query(" . $where", lines="        SQLX . y\n        SQL_1\n"), PHP_SECOND)),
        # The same as when the words inside the lines are not the label.
        ("heredoc-label-inside-a-line", php_functions(
            PHP_INSIDE % ("SQL", "SQL"), PHP_SECOND,
            twin=(PHP_INSIDE % ("SQX", "SQX"), PHP_SECOND))),
        ("nowdoc-at-end-of-file", php_functions(
            php_query(" . $where", opening="<<<'SQL'"), tail="$z = <<<'SQL'\n  y\n  SQL;")),
    ]
}

PHP_SPACED = "function f() {\n  $v = <<<%s\n  a\n  %sEOT; h();\n  EOT;\n  return g();\n}"

# Only spaces and tabs may stand before the end tag: a line that starts with
# other white space (a form feed, a vertical tab, a Unicode space) and then
# the label is text of the string. The php lexer skipped any white space there
# and ended the string early, parsing the rest of its text as code. Each f
# must be the same as when that white space is a letter.
PHP_OTHER_SPACES = {
    f"php/{kind}-label-after-{name}{newline_name}": php_functions(
        PHP_SPACED % (opening, space), newline=newline,
        twin=(PHP_SPACED % (opening, "x" * len(space.encode())),))
    for kind, opening in [("heredoc", "EOT"), ("nowdoc", "'EOT'")]
    for name, space in [("form-feed", "\f"), ("vertical-tab", "\v"),
                        ("ideographic-space", "\u3000"), ("line-separator", "\u2028")]
    for newline_name, newline in [("", "\n"), ("-crlf", "\r\n"), ("-cr", "\r")]
    if name == "form-feed" or not newline_name
}

# Generated Scala on one line of 200 KB, and a long line right after an
# outdent (the `else` line), where the lexer compares the column before every
# token until it returns a token of its own.
SCALA_DEFINITIONS = 9000
SCALA_ONE_LINE = (
    "object A { " + "".join(f"def f{i}() = g{i}(1); " for i in range(SCALA_DEFINITIONS)) + "}\n"
)
SCALA_ELSE_CALLS = 16500
SCALA_LONG_ELSE = (
    "object A:\n  def h(x: Boolean) =\n    if x then\n      a()\n    else { "
    + "".join(f"f{i}(); " for i in range(SCALA_ELSE_CALLS)) + "}\n"
)

# A function before an opener that is never closed, and one after it.
OPEN_AFTER = {
    "rust": ("fn f() { g(); }\n", "fn h() { k(); }\n"),
    "swift": ("func f() { g() }\n", "func h() { k() }\n"),
    "lua": ("function f() g() end\n", "function h() k() end\n"),
}

# Other lexer faults that ordinary sources reach, each with the result that
# shows it mended: (key, source, [edges, fingerprints, imports] or the part
# of it that tells).
LEXER_CASES = {
    # With 511 blocks open, saving the python lexer's state around a string
    # wrote past its buffer, over the parser's own data: a crash.
    "python/string-in-511-blocks": (
        "python",
        "import os\ndef h():\n    k()\n"
        + "".join(" " * depth + "if x:\n" for depth in range(511)) + " " * 511 + 'f"a"\n',
        lambda edges, prints, imports: (edges, imports) == ([["h", "k", True]], ["os"]),
    ),
    # The php lexer kept the heredocs of a later state when it went back to an
    # earlier one, so a heredoc inside a heredoc's interpolation broke f.
    "php/heredoc-in-heredoc": (
        "php",
        "<?php\nfunction f() {\n    $x = <<<A\na {$b[<<<B\nq\nB]} c\nA;\n    g($x);\n}\n",
        lambda edges, prints, imports: ["f", "function_definition", 48, 6, 69] in prints,
    ),
    # The rust lexer read comment characters as bytes: U+4E2A and U+0121 end
    # in the bytes of `*` and `!`, so `个/` closed the comment early, `/个`
    # opened a nested one that never closed, and `/*ġ` was an inner doc
    # comment. f is then the same as with an ASCII comment.
    **{
        f"rust/{name}": (
            "rust", "fn f() { " + comment + " g(); }\n",
            lambda edges, prints, imports: (edges, [p[:3] for p in prints])
            == ([["f", "g", True]], [["f", "function_item", 19]]),
        )
        for name, comment in [
            ("wide-character-before-slash", "/* a 个/ b */"),
            ("wide-character-after-slash", "/* a/个 */"),
            ("wide-character-first", "/*ġ x */"),
        ]
    },
    # After a syntax error the kotlin lexer took the rest of the file as one
    # hidden token, and on some text never finished.
    "kotlin/text-after-an-error": (
        "kotlin", "fun a() { b() }\nval x>\nfun c() { d() }\n",
        lambda edges, prints, imports: edges == [["a", "b", True], ["c", "d", True]],
    ),
    "kotlin/c-header": (
        "kotlin", KOTLIN_C_HEADER,
        lambda edges, prints, imports: edges == [["f", "g", True]],
    ),
    # Kotlin block comments nest. The kotlin lexer failed on a comment left
    # open, the parser went on a character later, and each opener inside it
    # was scanned to the end of the input in turn: time growing with the
    # square of the text, minutes for each of these. A comment left open with
    # more than one level, or holding a closer followed by `*` (a `/*` that
    # the scan did not read as an opener), now runs to the end, as Kotlin
    # reads it.
    **{
        f"kotlin/{name}": (
            "kotlin", "fun f() { g() }\n" + text,
            lambda edges, prints, imports: edges == [["f", "g", True]],
        )
        for name, text in [
            ("comments-nested-and-left-open", "/* /* */\nfun h() { k() }\n" * 20_000),
            ("comment-opened-on-every-line", "/*\n" * 100_000),
            ("doc-comment-opened-on-every-line", "/**\n" * 100_000),
            ("closer-followed-by-star", "/*" + "// /*\n*/* x\n" * 30_000),
        ]
    },
    # With one level left open it still fails, which keeps the code after a
    # stray opener; a NUL inside a comment is text (the comment failed there).
    **{
        f"kotlin/{name}": (
            "kotlin", "fun f() { g() }\n" + comment + "\nfun h() { k() }\n",
            lambda edges, prints, imports: edges == [["f", "g", True], ["h", "k", True]],
        )
        for name, comment in [("stray-comment-opener", "/* stray"), ("nul-in-a-comment", "/* a \0 b */")]
    },
    **PHP_HEREDOC_ENDINGS,
    **PHP_OTHER_SPACES,
    # The scala lexer asked for the column before almost every token, and the
    # runtime counted each answer from the start of the line: a long line took
    # time growing with its square, minutes for each of these two.
    "scala/long-line": (
        "scala", SCALA_ONE_LINE,
        lambda edges, prints, imports:
            edges == [[f"f{i}", f"g{i}", True] for i in range(SCALA_DEFINITIONS)],
    ),
    "scala/long-line-after-an-outdent": (
        "scala", SCALA_LONG_ELSE,
        lambda edges, prints, imports:
            edges == [["h", "a", True]] + [["h", f"f{i}", True] for i in range(SCALA_ELSE_CALLS)],
    ),
    # The cpp lexer refused a raw-string delimiter of 16 characters, the most
    # the language allows, and lost the code after it.
    "cpp/raw-string-delimiter-of-16-characters": (
        "cpp", 'auto s = R"abcdefghijklmnop(x)abcdefghijklmnop";\nvoid f() { g(); }\n',
        lambda edges, prints, imports: (edges, prints)
        == ([["f", "g", True]], [["f", "function_definition", 17, 49, 66]]),
    ),
    # While the parser recovered from an error, the lexers of these three
    # scanned string content (kotlin, lua) or the rest of a string (scala)
    # from wherever they stood: the code up to the next template, closing
    # brackets or quote became one token, and the functions in it were lost.
    # In kotlin and lua such a scan ran to the end of the input for every
    # token when nothing closed it, a cost that grew with the square of the
    # text after the error.
    "kotlin/template-after-an-error": (
        "kotlin", 'fun a() {\n    val x =\n}\n\nfun b() { c() }\n\nfun d(n: Int) = "value: ${n + 1}"\n',
        lambda edges, prints, imports: (edges, [p[0] for p in prints])
        == ([["b", "c", True]], ["a", "b", "d"]),
    ),
    "lua/block-string-after-an-error": (
        "lua", "local x: number = f(a, b)\n\nlocal function h()\n    k()\nend\n\nlocal s = [[ text ]]\n",
        lambda edges, prints, imports: (edges, [p[:2] for p in prints])
        == ([["h", "k", True]], [["h", "function_declaration"]]),
    ),
    "scala/string-after-an-error": (
        "scala", 'object A {\n  def f(): Unit = { val x = ) ; g(1); h("a") }\n  def k(): Unit = { m() }\n}\n',
        lambda edges, prints, imports: edges == [["f", "g", True], ["f", "h", True], ["k", "m", True]],
    ),
    # The same scan, before every token of one long line that the scala
    # grammar cannot parse (a character it does not know in each block): its
    # time grew with the square of the line, minutes for this one.
    "scala/long-line-in-error-recovery": (
        "scala", "def f() = g()\n" + "if (x) { \u00a4 " * 10_000,
        lambda edges, prints, imports: edges == [["f", "g", True]],
    ),
    # A raw string cut inside an interpolation stays open in the swift
    # lexer's state, and error recovery went on scanning it for every token,
    # to the end of the input: this source took minutes, not a second.
    "swift/raw-string-cut-in-an-interpolation": (
        "swift",
        'func a() {\n  let s = #"value: \\#(x\n}\n'
        + "func b() { c(1, 2] }\nfunc d() { e() }\n" * 16_000,
        lambda edges, prints, imports: (edges, len(prints))
        == ([["d", "e", True]] * 16_000, 1 + 2 * 16_000),
    ),
    # A raw string, long bracket or block comment that is never closed: these
    # lexers scanned the rest of the text from its opener, failed at the end,
    # and the parser went on a character later, so with such openers repeated
    # through a text the time grew with its square (minutes for each of
    # these). It now runs to the end of the input, as the language reads it:
    # the function before it stays, and the code after it is text.
    **{
        f"{key}/{name}": (
            key,
            OPEN_AFTER[key][0] + first + "\n" + OPEN_AFTER[key][1] + (opener + "\n") * 100_000,
            lambda edges, prints, imports: (edges, [p[0] for p in prints if p[0]])
            == ([["f", "g", True]], ["f"]),
        )
        for key, name, first, opener in [
            ("rust", "raw-string-never-closed", 'let s = r#"', 'r#"'),
            ("rust", "byte-raw-string-never-closed", 'let s = br##"', 'br##"'),
            ("swift", "block-comment-never-closed", "/*", "/*"),
            ("swift", "doc-comment-never-closed", "/**", "/**"),
            ("swift", "raw-string-never-closed", 'let s = #"', '#"'),
            ("swift", "multi-line-raw-string-never-closed", 'let s = ##"""', '##"""'),
            ("swift", "raw-string-never-closed-after-an-interpolation", 'let s = #"a \\#(x) b', '#"'),
            ("lua", "long-string-never-closed", "local s = [[", "[["),
            ("lua", "level-2-long-string-never-closed", "local s = [==[", "[==["),
            ("lua", "long-comment-never-closed", "--[[", "--[["),
            ("lua", "level-2-long-comment-never-closed", "--[==[", "--[==["),
        ]
    },
    # A swift comment that holds no other opener still fails at the end, as
    # no opener follows it: the code after it stays code. One that holds
    # another runs to the end.
    "swift/comment-never-closed-holding-no-opener": (
        "swift", "func f() { g() }\n/* never closed\nfunc h() { k() }\n",
        lambda edges, prints, imports: edges == [["f", "g", True], ["h", "k", True]],
    ),
    "swift/comment-never-closed-holding-an-opener": (
        "swift", "func f() { g() }\n/* never closed /* x */\nfunc h() { k() }\n",
        lambda edges, prints, imports: edges == [["f", "g", True]],
    ),
    # The swift lexer kept the character before a raw string's hashes as a
    # byte: U+0122 ends in the byte of `"`, so `Ģ#` closed the string early,
    # and U+015C in that of `\`, so `Ŝ#(` began an interpolation. f is then
    # the same as with an ASCII letter there.
    **{
        f"swift/{name}": (
            "swift", 'func f() { let s = #"a' + text + '"#; g() }\n',
            lambda edges, prints, imports: (edges, [p[:3] for p in prints])
            == ([["f", "g", True]], [["f", "function_declaration", 23]]),
        )
        for name, text in [
            ("wide-character-before-closing-hashes", "\u0122#b"),
            ("wide-character-before-interpolation-hashes", "\u015c#(x) b"),
        ]
    },
    # The lua lexer took a NUL for the end of the input and failed the
    # comment there, and the function after it was lost; Lua reads it as text.
    "lua/nul-in-a-long-comment": (
        "lua", "--[[ a \x00 b ]]\nfunction f() g() end\n",
        lambda edges, prints, imports: edges == [["f", "g", True]],
    ),
}


@pytest.mark.parametrize("case", LEXER_CASES)
def test_mended_lexer_faults(case):
    key, source, holds = LEXER_CASES[case]
    results = results_in_child(key, source)
    assert holds(*results), results
