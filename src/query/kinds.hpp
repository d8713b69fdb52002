// Node-kind tests by symbol id. Comparing a node's kind text costs a strlen
// and a string compare per kind tested, on every node of every walk; a kind
// set answers with one table read. The answers are the same: a set holds a
// symbol exactly when the symbol's name passes the test it was built from.
#pragma once

#include <tree_sitter/api.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "registry/grammars.hpp"

namespace tessik {

// A test of a node kind; `language_key` is the key of the grammar the kind
// belongs to.
using KindTest = bool (*)(std::string_view language_key, std::string_view kind);

class KindSet {
 public:
  KindSet(const TSLanguage* language, std::string_view language_key, KindTest test);

  bool contains(TSNode node) const noexcept { return contains(ts_node_symbol(node)); }

  // `symbol` as ts_node_symbol gives it, for a walk that reads it once.
  bool contains(TSSymbol symbol) const noexcept {
    if (symbol < members_.size()) return members_[symbol] != 0;
    return symbol == static_cast<TSSymbol>(-1) ? error_member_ : false;
  }

 private:
  std::vector<std::uint8_t> members_;  // by symbol
  bool error_member_;                  // the "ERROR" node, whose symbol is out of range
};

// The kind text of a node by symbol, cached like the kind sets.
class KindNames {
 public:
  explicit KindNames(const TSLanguage* language);

  std::string_view of(TSNode node) const noexcept { return of(node, ts_node_symbol(node)); }

  // The kind of `node`, whose symbol (as ts_node_symbol gives it) is `symbol`.
  std::string_view of(TSNode node, TSSymbol symbol) const noexcept {
    if (symbol < names_.size()) return names_[symbol];
    return fallback(node);
  }

 private:
  static std::string_view fallback(TSNode node) noexcept;
  std::vector<std::string_view> names_;
};

namespace detail {

inline constexpr std::size_t kGrammarSlots = 17;

// One value per compiled-in grammar, built once; any other grammar (which
// the module never parses with) gets a value of its own, kept likewise.
template <class Value, class Make>
const Value& per_grammar(const TSLanguage* language, Make&& make) {
  static std::array<std::once_flag, kGrammarSlots> once;
  static std::array<std::optional<Value>, kGrammarSlots> values;
  std::optional<std::size_t> index = grammar_index(language);
  if (index && *index < kGrammarSlots) {
    std::call_once(once[*index], [&] { values[*index].emplace(make(grammars()[*index].key)); });
    return *values[*index];
  }
  static std::mutex others_mutex;
  static std::map<const TSLanguage*, std::unique_ptr<Value>> others;
  std::lock_guard<std::mutex> lock(others_mutex);
  std::unique_ptr<Value>& slot = others[language];
  if (!slot) slot = std::make_unique<Value>(make(std::string_view()));
  return *slot;
}

}  // namespace detail

// The kind set of `test` for the grammar of `language`, built on first use
// for each compiled-in grammar (under a once-guard, like the language table)
// and never changed or freed. `Id` names the set: one cache per Id.
template <class Id>
const KindSet& cached_kind_set(const TSLanguage* language, KindTest test) {
  return detail::per_grammar<KindSet>(
      language, [&](std::string_view key) { return KindSet(language, key, test); });
}

// The kind text of every symbol of the grammar of `language`, cached likewise.
inline const KindNames& kind_names(const TSLanguage* language) {
  return detail::per_grammar<KindNames>(language,
                                        [&](std::string_view) { return KindNames(language); });
}

}  // namespace tessik
