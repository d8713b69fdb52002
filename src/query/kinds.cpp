/*
 * Builds the per-grammar tables behind kind tests and kind names: each constructor visits every
 * symbol id below the grammar's symbol count once, storing the test's answer or the symbol's name,
 * so later lookups become a vector index.
 */
#include "query/kinds.hpp"

namespace tessik {

namespace {

std::string_view symbol_name(const TSLanguage* language, TSSymbol symbol) {
  const char* name = ts_language_symbol_name(language, symbol);
  return name != nullptr ? std::string_view(name) : std::string_view();
}

}  // namespace

KindSet::KindSet(const TSLanguage* language, std::string_view language_key, KindTest test)
    : members_(ts_language_symbol_count(language)),
      error_member_(test(language_key, symbol_name(language, static_cast<TSSymbol>(-1)))) {
  for (std::size_t symbol = 0; symbol < members_.size(); ++symbol) {
    members_[symbol] = test(language_key, symbol_name(language, static_cast<TSSymbol>(symbol)));
  }
}

KindNames::KindNames(const TSLanguage* language) : names_(ts_language_symbol_count(language)) {
  for (std::size_t symbol = 0; symbol < names_.size(); ++symbol) {
    names_[symbol] = symbol_name(language, static_cast<TSSymbol>(symbol));
  }
}

std::string_view KindNames::fallback(TSNode node) noexcept {
  const char* kind = ts_node_type(node);
  return kind != nullptr ? std::string_view(kind) : std::string_view();
}

}  // namespace tessik
