"""py-tree-sitter parsers for the independent references (test and benchmark
dependencies only, pinned in requirements/test.txt and requirements/bench.txt),
with the same grammar versions as the module."""

import importlib

GRAMMAR_MODULES = {
    "c": "tree_sitter_c",
    "cpp": "tree_sitter_cpp",
    "python": "tree_sitter_python",
    "javascript": "tree_sitter_javascript",
    "rust": "tree_sitter_rust",
    "go": "tree_sitter_go",
    "java": "tree_sitter_java",
}


def parser(key):
    """A py-tree-sitter parser for the language key."""
    import tree_sitter

    grammar = importlib.import_module(GRAMMAR_MODULES[key]).language()
    return tree_sitter.Parser(tree_sitter.Language(grammar))
