"""suppressions(): the "tools:suppress TOOL:RULE" comments of a source."""

import pytest

import tessik


def found(key, source):
    return [
        (s.comment_line, s.target_line, s.tool, s.rule) for s in tessik.suppressions(key, source)
    ]


def test_suppression_targets_the_next_non_blank_line():
    source = "x\n// tools:suppress lint:E501\n\n   \ny = 1"
    assert found("c", source) == [(2, 5, "lint", "E501")]


@pytest.mark.parametrize(
    "key, comment",
    [
        ("c", "// tools:suppress lint:E1"),
        ("c", "//tools:suppress lint:E1"),
        ("c", "/* tools:suppress lint:E1 */"),
        ("java", "   /*tools:suppress lint:E1*/"),
        ("python", "# tools:suppress lint:E1"),
        ("ada", "-- tools:suppress lint:E1"),
        ("lua", "--tools:suppress lint:E1"),
        ("lua", "--[[ tools:suppress lint:E1 ]]"),
        ("fortran", "  ! tools:suppress lint:E1"),
    ],
)
def test_each_comment_syntax(key, comment):
    assert found(key, f"x\n{comment}\ny\n") == [(2, 3, "lint", "E1")]


@pytest.mark.parametrize(
    "text, tool_rule",
    [
        ("a:b:c d:e", ("a", "b:c")),
        ('"a b":c', ('"a b"', "c")),
        ('a:b "c d', ("a", "b")),  # an unclosed quote in a later token
        ('"a:b c', ('"a', "b c")),  # an unclosed quote keeps the spaces after it
        ("     a:b", ("a", "b")),
        ("\u3000a:b\u00a0c:d", ("a", "b")),  # split at Unicode White_Space
        ("caf\u00e9:r\u00e8gle", ("caf\u00e9", "r\u00e8gle")),
        ("lint:E1 HASH:abc JUSTIFICATION:ok", ("lint", "E1")),
    ],
)
def test_tokens(text, tool_rule):
    assert found("c", f"// tools:suppress {text}\nx\n") == [(1, 2, *tool_rule)]


@pytest.mark.parametrize(
    "comment",
    [
        "// tools:suppress lint a:b",  # the first token decides
        "// tools:suppress :E1 a:b",
        "// tools:suppress lint: a:b",
        "// tools:suppress\ta:b",
        "// tools:suppress\u00a0a:b",
        "// Tools:suppress a:b",
        "// TOOLS:SUPPRESS a:b",
        "// tools:suppressa:b",
        "// tools:suppress",
        "// tools:suppress   ",
        "/// tools:suppress a:b",
        "# tools:suppress a:b",
        "x = 1; // tools:suppress a:b",
        "\ufeff// tools:suppress a:b",
    ],
)
def test_comments_that_suppress_nothing(comment):
    assert found("c", f"{comment}\nx\n") == []


@pytest.mark.parametrize(
    "source, expected",
    [
        ("", []),
        ("int x; /* a comment */\n// another\n", []),
        # Target lines: the next line with text, comment lines included.
        ("x\n// tools:suppress a:b", [(2, None, "a", "b")]),
        ("// tools:suppress a:b\n\n \t\n\u3000\u00a0\n", [(1, None, "a", "b")]),
        ("// tools:suppress a:b\r", [(1, None, "a", "b")]),
        (
            "// tools:suppress a:b\n// tools:suppress c:d\n\nx\n",
            [(1, 2, "a", "b"), (2, 4, "c", "d")],
        ),
        ("// tools:suppress a:b\n// plain\nx\n", [(1, 2, "a", "b")]),
        ("// tools:suppress a:b\n\ufeff\nx\n", [(1, 2, "a", "b")]),  # U+FEFF is text
        # "\r\n" and "\n" give the same numbers; a lone "\r" separates nothing.
        ("x\r\n// tools:suppress a:b\r\n\r\ny\r\n", [(2, 4, "a", "b")]),
        ("x\r// tools:suppress a:b\ny\n", []),
    ],
)
def test_lines_and_targets(source, expected):
    assert found("c", source) == expected


def test_non_ascii_lines_count_as_lines():
    source = "s = '\u00e9\u20ac'\n# tools:suppress a:\u00fc\n\u3000\n\u00df\n"
    assert found("python", source) == [(2, 4, "a", "\u00fc")]


def test_suppression_inside_an_ignored_region_is_reported():
    source = "// tools:off\n// tools:suppress a:b\nx\n// tools:on\n"
    assert found("c", source) == [(2, 3, "a", "b")]
    assert len(tessik.ignored_regions("c", source)) == 1


def test_each_call_makes_new_objects():
    source = "# tools:suppress lint:E1\nx\n"
    first, second = tessik.suppressions("python", source), tessik.suppressions("python", source)
    assert first is not second and first[0] is not second[0]
    suppression = first[0]
    assert type(suppression) is tessik.Suppression
    assert (suppression.comment_line, suppression.target_line) == (1, 2)
    with pytest.raises(AttributeError):
        suppression.tool = "other"
    for name in ("hash", "justification"):
        assert not hasattr(suppression, name)


def test_keyword_arguments():
    result = tessik.suppressions(source="# tools:suppress a:b", language_key="python")
    assert [(s.comment_line, s.target_line, s.tool, s.rule) for s in result] == [
        (1, None, "a", "b")
    ]


@pytest.mark.parametrize(
    "args, kwargs, error, message",
    [
        (("tsx", "// tools:suppress a:b"), {}, ValueError, "^unknown language key: tsx$"),
        (("C", ""), {}, ValueError, "^unknown language key: C$"),
        (("cobol", ""), {}, ValueError, "^unknown language key: cobol$"),
        (
            ("cobol", b"x"),
            {},
            TypeError,
            "^argument 'source': 'bytes' object cannot be converted to 'PyString'$",
        ),
        (("c", None), {}, TypeError, "^argument 'source': "),
        ((1, "x"), {}, TypeError, "^argument 'language_key': "),
        ((), {"source": "x"}, TypeError, "missing 1 required positional argument: 'language_key'"),
        (("c",), {"language_key": "c"}, TypeError, "multiple values for argument 'language_key'"),
        (("c", "\ud800"), {}, UnicodeEncodeError, "surrogates not allowed"),
    ],
)
def test_errors(args, kwargs, error, message):
    with pytest.raises(error, match=message):
        tessik.suppressions(*args, **kwargs)
