#include "imports/walk.hpp"

#include "imports/rules.hpp"
#include "query/search.hpp"
#include "query/tree.hpp"

namespace tessik::imports {

void walk(TSNode node, std::string_view source, std::string_view language_key,
          std::vector<std::string>& sources) {
  std::vector<TSNode> pending{node};
  TreeCursor cursor(node);
  while (!pending.empty()) {
    TSNode next = pending.back();
    pending.pop_back();
    // A node's rule runs before its children are reached, so an enclosing
    // construct adds its strings before those of the constructs inside it.
    extract(next, source, language_key, sources);
    push_children_reversed(next, pending, cursor);
  }
}

}  // namespace tessik::imports
