"""ignored_regions(): the "tools:off" / "tools:on" regions of a source."""

import pytest

import tessik


def regions(key, source):
    return [(r.byte_range, r.line_range, r.tools) for r in tessik.ignored_regions(key, source)]


@pytest.mark.parametrize(
    "key, source, size, expected",
    [
        ("c", "// tools:off\nx\n// tools:on\n", 27, [((0, 26), (1, 3), None)]),
        ("c", "// tools:off\r\nx\r\n// tools:on\r\n", 30, [((0, 29), (1, 3), None)]),
        ("python", "a\n# tools:off x, y\nb", 20, [((2, 20), (2, 3), ["x", "y"])]),
        # A second off (and its list) and a second on change nothing.
        (
            "python",
            "# tools:off\n# tools:off a\nb\n# tools:on\n# tools:on\n",
            50,
            [((0, 38), (1, 4), None)],
        ),
        ("lua", "--[[ tools:off ]]\nx\n--[[tools:on]]\n", 35, [((0, 34), (1, 3), None)]),
    ],
)
def test_regions_with_exact_sizes(key, source, size, expected):
    assert len(source.encode()) == size
    assert regions(key, source) == expected


@pytest.mark.parametrize(
    "key, off, on",
    [
        ("c", "// tools:off", "// tools:on"),
        ("c", "  /* tools:off */", "/*tools:on*/"),
        ("go", "//tools:off", "// tools:on"),
        ("python", "# tools:off", "    # tools:on"),
        ("ada", "-- tools:off", "--tools:on"),
        ("lua", "-- tools:off", "--[[ tools:on ]]"),
        ("fortran", "! tools:off", "  ! tools:on"),
    ],
)
def test_each_comment_syntax(key, off, on):
    source = f"{off}\ncode\n{on}\nmore\n"
    end = len(f"{off}\ncode\n{on}")
    assert regions(key, source) == [((0, end), (1, 3), None)]


@pytest.mark.parametrize(
    "key, off",
    [
        ("c", "# tools:off"),  # another language's opener
        ("python", "// tools:off"),
        ("ada", "--[[ tools:off ]]"),  # no block form: the text is "[[ tools:off ]]"
        ("c", "///tools:off"),  # the text is "/tools:off"
        ("ada", "---tools:off"),
        ("c", "x = 1; // tools:off"),  # after code
        ("c", "/* tools:off */ x = 1;"),
        ("c", "\ufeff// tools:off"),  # U+FEFF is not white space
        ("c", "// TOOLS:OFF"),
        ("c", "// Tools:off"),
        ("c", "// tools:off\tx"),  # only a space may follow "tools:off"
        ("c", "// tools:off , ,"),  # a list without a name
        ("c", "// tools:offx"),
        ("c", "// tools: off"),
    ],
)
def test_lines_that_open_nothing(key, off):
    on = {"python": "# tools:on", "ada": "-- tools:on"}.get(key, "// tools:on")
    assert regions(key, f"{off}\nx\n{on}\n") == []


@pytest.mark.parametrize(
    "marker, tools",
    [
        ("tools:off a b,a", ["a b", "a"]),
        ("tools:off   x , ,y,,x,", ["x", "y", "x"]),
        ("tools:off lint", ["lint"]),
        ("tools:off \u00a0a\u3000,\u2003b", ["a", "b"]),
        ("tools:off caf\u00e9", ["caf\u00e9"]),
    ],
)
def test_tool_lists(marker, tools):
    end = len(f"# {marker}\nx\n# tools:on".encode())
    assert regions("python", f"# {marker}\nx\n# tools:on\n") == [((0, end), (1, 3), tools)]


@pytest.mark.parametrize(
    "source, expected",
    [
        ("", []),
        ("int x;\n// just a comment\n", []),
        ("// tools:on\nx\n", []),  # an on with nothing open
        ("x\n// tools:on\n// tools:off\ny\n", [((14, 29), (3, 4), None)]),
        # An off on the last line, with and without its "\n".
        ("x\n// tools:off", [((2, 14), (2, 2), None)]),
        ("x\n// tools:off\n", [((2, 15), (2, 2), None)]),
        # "tools:on" followed by text closes nothing: the region runs to the end.
        ("// tools:off\nx\n// tools:on now\ny\n", [((0, 33), (1, 4), None)]),
        # A lone "\r" separates no lines.
        ("x\r// tools:off\ny\n", []),
        ("// tools:off\rx\n// tools:on\n", []),
        # Two regions in order; a comment line inside a string counts alike.
        (
            "// tools:off a\n// tools:on\ns = \"\n// tools:off\n\";\n// tools:on",
            [((0, 26), (1, 2), ["a"]), ((33, 60), (4, 6), None)],
        ),
        # A last line without "\n" ending in "\r".
        ("// tools:off\n// tools:on\r", [((0, 25), (1, 2), None)]),
    ],
)
def test_open_and_close_rules(source, expected):
    assert regions("c", source) == expected


def test_white_space_trim_uses_unicode_white_space():
    source = "\u00a0\u3000// tools:off\u3000\u00a0\nx\n\t// tools:on\u2028\u00a0\n"
    first = "\u00a0\u3000// tools:off\u3000\u00a0\n"
    closing = "\t// tools:on\u2028\u00a0"
    end = len((first + "x\n" + closing).encode())
    assert regions("c", source) == [((0, end), (1, 3), None)]


def test_offsets_count_utf8_bytes():
    source = "s = '\u00e9\u20ac\U0001f600'\n# tools:off\nx\n"
    start = len("s = '\u00e9\u20ac\U0001f600'\n".encode())
    assert start == 16
    assert regions("python", source) == [((start, len(source.encode())), (2, 3), None)]


def test_each_read_makes_new_objects():
    source = "# tools:off a, b\n# tools:on\n"
    region = tessik.ignored_regions("python", source)[0]
    assert type(region) is tessik.IgnoredRegion
    tools = region.tools
    assert tools == ["a", "b"] and tools is not region.tools
    tools.append("c")
    assert region.tools == ["a", "b"]
    assert region.byte_range is not region.byte_range
    assert tessik.ignored_regions("python", source)[0] is not region


def test_keyword_arguments():
    assert regions("python", "# tools:off") == [((0, 11), (1, 1), None)]
    found = tessik.ignored_regions(source="# tools:off", language_key="python")
    assert [(r.byte_range, r.line_range, r.tools) for r in found] == [((0, 11), (1, 1), None)]


@pytest.mark.parametrize(
    "args, kwargs, error, message",
    [
        (("tsx", "// tools:off"), {}, ValueError, "^unknown language key: tsx$"),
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
        (("c",), {}, TypeError, "missing 1 required positional argument: 'source'"),
        (("c",), {"text": "x"}, TypeError, "unexpected keyword argument 'text'"),
        (("c", "x", "y"), {}, TypeError, "takes 2 positional arguments but 3 were given"),
        (("c", "\ud800"), {}, UnicodeEncodeError, "surrogates not allowed"),
    ],
)
def test_errors(args, kwargs, error, message):
    with pytest.raises(error, match=message):
        tessik.ignored_regions(*args, **kwargs)
