"""languages() and supported_languages_report()."""

import tessik

TABLE = [
    ("C", "c", ["c"], ["h"]),
    ("C++", "cpp", ["cpp", "cc", "cxx", "hpp", "hxx"], []),
    ("Rust", "rust", ["rs"], []),
    ("Python", "python", ["py"], []),
    ("JavaScript", "javascript", ["js", "mjs", "cjs", "jsx"], []),
    ("TypeScript", "typescript", ["ts", "tsx"], []),
    ("Ada", "ada", ["adb", "ada"], ["ads"]),
    ("Go", "go", ["go"], []),
    ("Java", "java", ["java"], []),
    ("C#", "csharp", ["cs"], []),
    ("Kotlin", "kotlin", ["kt", "kts"], []),
    ("Swift", "swift", ["swift"], []),
    ("PHP", "php", ["php"], []),
    ("Fortran", "fortran", ["f90", "f95", "f03", "f08", "F90", "F95", "F03", "F08"], []),
    ("Scala", "scala", ["scala", "sc"], []),
    ("Lua", "lua", ["lua"], []),
]

REPORT = (
    "Supported languages:\n"
    "  C           .c  (also .h when passed explicitly)\n"
    "  C++         .cpp .cc .cxx .hpp .hxx\n"
    "  Rust        .rs\n"
    "  Python      .py\n"
    "  JavaScript  .js .mjs .cjs .jsx\n"
    "  TypeScript  .ts .tsx\n"
    "  Ada         .adb .ada  (also .ads when passed explicitly)\n"
    "  Go          .go\n"
    "  Java        .java\n"
    "  C#          .cs\n"
    "  Kotlin      .kt .kts\n"
    "  Swift       .swift\n"
    "  PHP         .php\n"
    "  Fortran     .f90 .f95 .f03 .f08 .F90 .F95 .F03 .F08\n"
    "  Scala       .scala .sc\n"
    "  Lua         .lua\n"
)


def test_languages_lists_the_table_in_order():
    rows = [(i.name, i.key, i.extensions, i.explicit_only) for i in tessik.languages()]
    assert rows == TABLE
    assert all(type(i) is tessik.LanguageInfo for i in tessik.languages())
    assert not hasattr(tessik.languages()[0], "sloc_mode")


def test_each_call_makes_new_objects_with_equal_values():
    first, second = tessik.languages(), tessik.languages()
    assert first is not second
    for a, b in zip(first, second):
        assert a is not b
        assert (a.name, a.key, a.extensions, a.explicit_only) == (
            b.name,
            b.key,
            b.extensions,
            b.explicit_only,
        )


def test_report_is_exact():
    report = tessik.supported_languages_report()
    assert report == REPORT
    assert len(report.encode()) == 479
    assert report.count("\n") == 17
    assert all(line == line.rstrip() for line in report.split("\n"))
