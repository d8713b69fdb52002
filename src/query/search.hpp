// Preorder tree searches over an explicit stack: no nesting depth of a source
// can exhaust the thread's stack.
#pragma once

#include <tree_sitter/api.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "query/tree.hpp"

namespace tessik {

// Appends every child of `node`, named and anonymous, last child first, so
// that popping the stack visits the children left to right. `cursor` is
// scratch, moved to `node`.
inline void push_children_reversed(TSNode node, std::vector<TSNode>& stack, TreeCursor& cursor) {
  uint32_t count = ts_node_child_count(node);
  if (count == 0) return;
  std::size_t first = stack.size();
  cursor.reset(node);
  TSTreeCursor* c = cursor.get();
  if (ts_tree_cursor_goto_first_child(c)) {
    uint32_t taken = 0;
    do {
      stack.push_back(ts_tree_cursor_current_node(c));
    } while (++taken < count && ts_tree_cursor_goto_next_sibling(c));
  }
  std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
}

inline void push_children_reversed(TSNode node, std::vector<TSNode>& stack) {
  TreeCursor cursor(node);
  push_children_reversed(node, stack, cursor);
}

// Every node of the subtree of `root`, `root` included, for which `predicate`
// holds, in preorder; matches are descended into.
template <class Predicate>
std::vector<TSNode> find_descendants(TSNode root, Predicate&& predicate) {
  std::vector<TSNode> found;
  std::vector<TSNode> stack{root};
  TreeCursor cursor(root);
  while (!stack.empty()) {
    TSNode node = stack.back();
    stack.pop_back();
    if (predicate(node)) found.push_back(node);
    push_children_reversed(node, stack, cursor);
  }
  return found;
}

// The first node in preorder of the subtree of `root`, `root` included, for
// which `predicate` holds.
template <class Predicate>
std::optional<TSNode> find_first_descendant(TSNode root, Predicate&& predicate) {
  std::vector<TSNode> stack{root};
  TreeCursor cursor(root);
  while (!stack.empty()) {
    TSNode node = stack.back();
    stack.pop_back();
    if (predicate(node)) return node;
    push_children_reversed(node, stack, cursor);
  }
  return std::nullopt;
}

}  // namespace tessik
