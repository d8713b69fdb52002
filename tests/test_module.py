"""The module object, its registered names and the result-class mechanism."""

import importlib
import inspect
import subprocess
import sys
import textwrap
import weakref

import pytest

import tessik

CLASSES = [
    "LanguageInfo",
    "CallEdge",
    "BasicBlock",
    "FunctionCfg",
    "Fingerprint",
    "Suppression",
    "IgnoredRegion",
]
FUNCTIONS = [
    "languages",
    "supported_languages_report",
    "call_edges",
    "import_sources",
    "function_cfg",
    "function_fingerprints",
    "suppressions",
    "ignored_regions",
]


def registered_functions():
    return [name for name in FUNCTIONS if name in tessik.__all__]


def test_all_lists_the_registered_names_in_table_order():
    assert tessik.__all__ == CLASSES + registered_functions()
    for name in tessik.__all__:
        assert hasattr(tessik, name)


def test_module_docstring_is_empty_not_none():
    assert tessik.__doc__ == ""


@pytest.mark.parametrize("name", FUNCTIONS)
def test_functions_are_bound_to_the_module(name):
    if name not in tessik.__all__:
        pytest.skip(f"{name} is not built yet")
    function = getattr(tessik, name)
    assert function.__module__ == "tessik"
    assert function.__self__ is tessik
    assert function.__name__ == name


@pytest.mark.parametrize(
    "name, signature, description",
    [
        ("languages", "()", None),
        (
            "supported_languages_report",
            "()",
            "Human-readable language summary, for `--supported-languages`-style flags.",
        ),
        (
            "call_edges",
            "(language_key, source)",
            "Call-graph edges for every named function/macro in `source`, parsed as\n"
            "`language_key`.",
        ),
        (
            "import_sources",
            "(language_key, source)",
            "Import/use-statement sources in `source`, for Ce/Ca coupling metrics.",
        ),
        (
            "function_cfg",
            "(language_key, source, function_name)",
            "Control-flow graph for the first function named `function_name` found in\n"
            "`source`. Returns `None` if the language isn't modeled by `build_function_cfg`\n"
            "(only `c`, `cpp`, `rust` today) or no matching function is found.",
        ),
        (
            "function_fingerprints",
            "(language_key, source, min_nodes)",
            "Structural fingerprints for every function-like subtree in `source`,\n"
            "ignoring identifier/literal text (Type-2 clone detection).",
        ),
        (
            "suppressions",
            "(language_key, source)",
            "`tools:suppress TOOL:RULE` single-line suppression comments in `source`.",
        ),
        (
            "ignored_regions",
            "(language_key, source)",
            "`tools:off` / `tools:on` ignored regions in `source`.",
        ),
    ],
)
def test_docstrings_carry_the_signature(name, signature, description):
    if name not in tessik.__all__:
        pytest.skip(f"{name} is not built yet")
    function = getattr(tessik, name)
    assert function.__text_signature__ == signature
    assert str(inspect.signature(function)) == signature
    if description is not None:
        assert function.__doc__ == description
    else:
        lines = function.__doc__.split("\n")
        assert len(lines) == 2 and "compiled into this build" in function.__doc__


@pytest.mark.parametrize("name", ["languages", "supported_languages_report"])
@pytest.mark.parametrize("args, kwargs", [((1,), {}), ((), {"x": 1})])
def test_functions_without_parameters_refuse_arguments(name, args, kwargs):
    with pytest.raises(TypeError):
        getattr(tessik, name)(*args, **kwargs)


def test_reimport_after_removal_gives_the_same_module():
    before = tessik
    del sys.modules["tessik"]
    try:
        again = importlib.import_module("tessik")
        assert again is before
        assert len(again.__all__) == len(CLASSES) + len(registered_functions())
    finally:
        sys.modules["tessik"] = before


def test_second_interpreter_cannot_import():
    script = textwrap.dedent(
        """
        import _xxsubinterpreters as interpreters
        import tessik
        interp = interpreters.create()
        try:
            interpreters.run_string(interp, "import tessik")
        except interpreters.RunFailedError as error:
            print("refused:", error)
        else:
            print("imported")
        print(tessik.languages()[0].name)
        """
    )
    if sys.version_info[:2] != (3, 11):
        pytest.skip("the sub-interpreter module of this test is the one of Python 3.11")
    out = subprocess.run(
        [sys.executable, "-c", script], capture_output=True, text=True, check=True
    ).stdout
    assert out.startswith("refused:") and "ImportError" in out
    assert "sub-interpreters" in out
    assert out.rstrip().endswith("C")


@pytest.mark.parametrize("class_name", CLASSES)
def test_result_classes(class_name):
    cls = getattr(tessik, class_name)
    assert cls.__module__ == "builtins"
    assert cls.__name__ == cls.__qualname__ == class_name
    assert cls.__doc__ is None
    with pytest.raises(TypeError, match=f"^No constructor defined for {class_name}$"):
        cls()
    with pytest.raises(TypeError, match=f"^No constructor defined for {class_name}$"):
        cls(1, 2, 3)
    with pytest.raises(TypeError):

        class Derived(cls):
            pass

    for attribute in vars(cls).values():
        if inspect.isgetsetdescriptor(attribute):
            assert attribute.__doc__ in ("", None)


def test_result_objects_are_read_only_views():
    info = tessik.languages()[0]
    assert info.name == "C"
    assert info.extensions is not info.extensions
    info.extensions.append("x")
    assert info.extensions == ["c"]
    with pytest.raises(AttributeError):
        info.name = "x"
    with pytest.raises(AttributeError):
        info.other = 1
    with pytest.raises(AttributeError):
        del info.key
    with pytest.raises(TypeError):
        weakref.ref(info)
    assert not hasattr(info, "__dict__")
    assert info == info
    assert info != tessik.languages()[0]
    assert hash(info) == hash(info)


# Caller text reaches a message whole, NUL bytes included: a message cut at
# the NUL would name "c", a key the module knows.
KEYED_CALLS = {
    "call_edges": ("",),
    "import_sources": (b"",),
    "function_cfg": ("", "f"),
    "function_fingerprints": ("", 0),
    "suppressions": ("",),
    "ignored_regions": ("",),
}


@pytest.mark.parametrize("key", ["c\x00", "\x00", "py\x00thon", "rust\x00\x00x"])
@pytest.mark.parametrize("name", KEYED_CALLS)
def test_unknown_keys_with_nul_bytes_are_named_whole(name, key):
    with pytest.raises(ValueError) as error:
        getattr(tessik, name)(key, *KEYED_CALLS[name])
    assert str(error.value) == "unknown language key: " + key


def test_type_names_with_nul_bytes_are_named_whole():
    Odd = type("Odd", (), {})
    Odd.__qualname__ = "Odd\x00Str"
    with pytest.raises(TypeError) as error:
        tessik.call_edges(Odd(), "")
    assert str(error.value) == (
        "argument 'language_key': 'Odd\x00Str' object cannot be converted to 'PyString'"
    )
