"""import_sources(): the import, use, include and require sources of a file."""

import pytest

import tessik

# (key, source, sources in document order)
CASES = [
    # c and cpp: the path without its quotes or angle brackets; a macro as written
    ("c", b'#include <stdio.h>\n#include "util.h"\n#include FOO\n', ["stdio.h", "util.h", "FOO"]),
    ("cpp", b'#include <vector>\n#include "util.h"\n#include FOO\n', ["vector", "util.h", "FOO"]),
    ("c", b'#include "\xff.h"\n', [""]),
    # go: grouped imports one by one; a raw string keeps its backquotes
    ("go", b'package m\nimport "fmt"\n', ["fmt"]),
    ("go", b'package m\nimport (\n\t"a"\n\tb "b"\n)\n', ["a", "b"]),
    ("go", b"package m\nimport `raw/path`\n", ["`raw/path`"]),
    # javascript, typescript and tsx share one row; import-equals-require counts once
    ("javascript", b'import y from "y";\nimport "./side.js";\n', ["y", "./side.js"]),
    ("typescript", b'import x = require("z");\n', ["z"]),
    ("typescript", b"import type { T } from './t';\n", ["./t"]),
    (
        "tsx",
        b'import x = require("z");\nimport y from "y";\nconst e = <div>{y}</div>;\n',
        ["z", "y"],
    ),
    # python: the module path, never the alias; from-imports give the module
    ("python", b"import os\nimport sys\n", ["os", "sys"]),
    ("python", b"import a.b as c, d\n", ["a.b", "d"]),
    ("python", b"from os import path\n", ["os"]),
    ("python", b"from . import x\n", ["."]),
    ("python", b"from ..pkg import y\n", ["..pkg"]),
    ("python", b"from __future__ import annotations\n", []),
    # rust: the whole argument, braces, renames and globs included
    ("rust", b"use std::{fmt, io};\nuse a::b as c;\n", ["std::{fmt, io}", "a::b as c"]),
    # java: the imported name without static, wildcard or semicolon
    (
        "java",
        b"import static java.lang.Math.*;\nimport java.util.List;\n",
        ["java.lang.Math", "java.util.List"],
    ),
    # csharp: plain, static and global forms name their namespace; an alias
    # directive names its target, not the alias
    (
        "csharp",
        b"using System.Text;\nusing static System.Math;\n",
        ["System.Text", "System.Math"],
    ),
    ("csharp", b"global using X;\n", ["X"]),
    ("csharp", b"using A = B.C;\n", ["B.C"]),
    (
        "csharp",
        b"using L = /* list */ System.Collections.Generic.List<int>;\n",
        ["System.Collections.Generic.List<int>"],
    ),
    # kotlin: the qualified name, without wildcard or alias
    ("kotlin", b"import a.b.C\nimport d.e.*\nimport f.G as H\n", ["a.b.C", "d.e", "f.G"]),
    # swift: the module path, without import kind or attributes
    (
        "swift",
        b"import Foundation\nimport struct Foo.Bar\n@testable import Baz\n",
        ["Foundation", "Foo.Bar", "Baz"],
    ),
    # scala: the identifiers of every path of one declaration, joined
    ("scala", b"import a.b.{C, D}\n", ["a.b"]),
    ("scala", b"import a.b, c.d\n", ["a.b.c.d"]),
    ("scala", b"import h.*\n", ["h"]),
    # php: include and require forms take their first operand as written,
    # unquoted only when it is a plain string
    ("php", b"<?php\ninclude 'a.php';\nrequire \"d.php\";\n", ["a.php", "d.php"]),
    ("php", b'<?php\nrequire_once __DIR__ . "/b.php";\n', ['__DIR__ . "/b.php"']),
    ("php", b'<?php\ninclude_once("c.php");\n', ['("c.php")']),
    # php namespace use: a group's prefix comes before its clauses
    ("php", b"<?php\nuse Foo\\Bar;\nuse function Foo\\f;\n", ["Foo\\Bar", "Foo\\f"]),
    (
        "php",
        b"<?php\nuse Foo\\{Baz, Qux as Q};\nuse A, B\\C;\n",
        ["Foo", "Baz", "Qux", "A", "B\\C"],
    ),
    # lua: calls of require itself, with or without parentheses
    ("lua", b'local a = require("mod")\nlocal b = require "mod"\n', ["mod", "mod"]),
    ("lua", b"require [[x]]\n", ["[[x]]"]),
    ("lua", b'foo.require("y")\nrequire()\n', []),
    # ada: every unit of a with clause
    (
        "ada",
        b"with Ada.Text_IO, Foo;\nlimited with Bar;\nprocedure P is begin null; end P;\n",
        ["Ada.Text_IO", "Foo", "Bar"],
    ),
    # fortran: use names the module; include names the file
    (
        "fortran",
        b"program p\n  use iso_fortran_env\n  use m, only: x\n"
        b"  include 'defs.inc'\nend program p\n",
        ["iso_fortran_env", "m", "defs.inc"],
    ),
    # wherever they stand, in document order, duplicates kept
    (
        "python",
        b"import first\ndef f():\n    import inner\nimport last\n",
        ["first", "inner", "last"],
    ),
    ("python", b"import os\nimport os\n", ["os", "os"]),
    ("python", b"import os\nclass (:\n    import sys\n", ["os", "sys"]),
    (
        "c",
        b'int f(void) {\n  {\n#include "inner.h"\n  }\n}\n#include <outer.h>\n',
        ["inner.h", "outer.h"],
    ),
    # no sources
    ("python", b"", []),
    ("tsx", b"", []),
    ("c", b"int main(void) { return 0; }\n", []),
]


@pytest.mark.parametrize("key, source, expected", CASES)
def test_sources_in_document_order(key, source, expected):
    result = tessik.import_sources(key, source)
    assert result == expected
    assert all(type(item) is str for item in result)


def test_arguments_by_keyword_and_bytes_subclass():
    class Source(bytes):
        pass

    expected = ["os", "sys"]
    source = b"import os\nimport sys\n"
    assert tessik.import_sources(language_key="python", source=source) == expected
    assert tessik.import_sources(source=source, language_key="python") == expected
    assert tessik.import_sources("python", Source(source)) == expected


@pytest.mark.parametrize(
    "source, type_name",
    [
        ("import os\n", "str"),
        (bytearray(b"import os\n"), "bytearray"),
        (memoryview(b""), "memoryview"),
    ],
)
def test_source_must_be_bytes(source, type_name):
    with pytest.raises(TypeError) as error:
        tessik.import_sources("python", source)
    assert str(error.value) == (
        f"argument 'source': '{type_name}' object cannot be converted to 'PyBytes'"
    )


@pytest.mark.parametrize("source", [b"", b"import os\n"])
def test_unknown_key_is_refused(source):
    with pytest.raises(ValueError) as error:
        tessik.import_sources("Python", source)
    assert str(error.value) == "unknown language key: Python"


def test_deep_nesting_does_not_exhaust_the_stack():
    depth = 100_000
    source = b"void f(void) {" + b"{" * depth + b'\n#include "deep.h"\n' + b"}" * depth + b"}"
    assert tessik.import_sources("c", source) == ["deep.h"]
