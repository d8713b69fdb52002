// The grammars compiled into the module, by language key.
#pragma once

#include <tree_sitter/api.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace tessik {

struct GrammarEntry {
  std::string_view key;
  const TSLanguage* (*language)();
};

// The 17 keys with a grammar: the 16 keys of the language table and "tsx".
std::span<const GrammarEntry> grammars();

// The grammar of `key` (exact, case-sensitive match), or null.
const TSLanguage* language_for_key(std::string_view key);

// The position of `language` in grammars(), or none for a grammar that is
// not compiled in.
std::optional<std::size_t> grammar_index(const TSLanguage* language);

}  // namespace tessik
