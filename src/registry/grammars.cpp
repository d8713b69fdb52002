/*
 * Maps language keys to the tree-sitter grammar functions linked into the module, and maps
 * grammars back to positions. kGrammars is the one table behind all three functions: grammars()
 * exposes it as a span, language_for_key searches it by key, and grammar_index searches it by the
 * pointer each grammar function returns. Because of that, a position from grammar_index always
 * indexes the matching entry of grammars().
 */
#include "registry/grammars.hpp"

extern "C" {
const TSLanguage* tree_sitter_c();
const TSLanguage* tree_sitter_cpp();
const TSLanguage* tree_sitter_rust();
const TSLanguage* tree_sitter_python();
const TSLanguage* tree_sitter_javascript();
const TSLanguage* tree_sitter_typescript();
const TSLanguage* tree_sitter_tsx();
const TSLanguage* tree_sitter_ada();
const TSLanguage* tree_sitter_go();
const TSLanguage* tree_sitter_java();
const TSLanguage* tree_sitter_c_sharp();
const TSLanguage* tree_sitter_kotlin();
const TSLanguage* tree_sitter_swift();
const TSLanguage* tree_sitter_php();
const TSLanguage* tree_sitter_fortran();
const TSLanguage* tree_sitter_scala();
const TSLanguage* tree_sitter_lua();
}

namespace tessik {

namespace {

// Row order is the order that grammars() shows and grammar_index counts in. "tsx" is the only key
// here with no row in the language table.
constexpr GrammarEntry kGrammars[] = {
    {"c", tree_sitter_c},
    {"cpp", tree_sitter_cpp},
    {"rust", tree_sitter_rust},
    {"python", tree_sitter_python},
    {"javascript", tree_sitter_javascript},
    {"typescript", tree_sitter_typescript},
    {"tsx", tree_sitter_tsx},
    {"ada", tree_sitter_ada},
    {"go", tree_sitter_go},
    {"java", tree_sitter_java},
    {"csharp", tree_sitter_c_sharp},
    {"kotlin", tree_sitter_kotlin},
    {"swift", tree_sitter_swift},
    {"php", tree_sitter_php},
    {"fortran", tree_sitter_fortran},
    {"scala", tree_sitter_scala},
    {"lua", tree_sitter_lua},
};

}  // namespace

std::span<const GrammarEntry> grammars() { return kGrammars; }

const TSLanguage* language_for_key(std::string_view key) {
  for (const GrammarEntry& entry : kGrammars) {
    // The grammar function is called only for the row whose key matches. A key that differs by
    // case or by a trailing space gives null.
    if (entry.key == key) return entry.language();
  }
  return nullptr;
}

std::optional<std::size_t> grammar_index(const TSLanguage* language) {
  for (std::size_t i = 0; i < std::size(kGrammars); ++i) {
    // This compares pointers, so it calls every grammar function up to the match. A pointer from a
    // grammar outside this table, or null, gives none.
    if (kGrammars[i].language() == language) return i;
  }
  return std::nullopt;
}

}  // namespace tessik
