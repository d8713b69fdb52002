#include "imports/walk.hpp"

#include "imports/rules.hpp"
#include "query/kinds.hpp"
#include "query/search.hpp"
#include "query/tree.hpp"
#include "registry/grammars.hpp"

namespace tessik::imports {

namespace {

struct RuleKinds {};

// The kinds the rules of the grammar's own key match, when `language_key` is
// that key (as it is whenever the key chose the grammar); null otherwise.
const KindSet* rule_kinds(TSNode node, std::string_view language_key) {
  const TSLanguage* language = ts_node_language(node);
  if (language_for_key(language_key) != language) return nullptr;
  return &cached_kind_set<RuleKinds>(language, is_rule_kind);
}

}  // namespace

void walk(TSNode node, std::string_view source, std::string_view language_key,
          std::vector<std::string>& sources) {
  const KindSet* candidates = rule_kinds(node, language_key);
  TreeCursor cursor(node);
  // A node's rule runs before its children are reached, so an enclosing
  // construct adds its strings before those of the constructs inside it.
  walk_preorder(node, cursor, [&](TSNode next, uint32_t) {
    if (candidates == nullptr || candidates->contains(next)) {
      extract(next, source, language_key, sources);
    }
    return Walk::Descend;
  });
}

}  // namespace tessik::imports
