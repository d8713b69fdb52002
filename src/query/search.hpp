// Preorder tree searches over an explicit stack: no nesting depth of a source
// can exhaust the thread's stack.
#pragma once

#include <tree_sitter/api.h>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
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

// What a preorder walk does after visiting a node.
enum class Walk {
  Descend,  // visit the node's children next
  Skip,     // leave out the node's subtree
  Stop,     // end the walk
};

// Visits `root` and every node of its subtree, named and anonymous, in
// preorder, moving `cursor` (whose stack is the walk's: heap memory, never
// the thread's). `visit(node, depth)` gets the depth below `root` (0 for
// `root`) and says how the walk goes on. `leave(depth)`, when given, is
// called each time the walk has finished the subtree of a node at `depth`
// and moves on to a later node (or ends), deepest first.
template <class Visit, class Leave>
void walk_preorder(TSNode root, TreeCursor& cursor, Visit&& visit, Leave&& leave) {
  cursor.reset(root);
  TSTreeCursor* c = cursor.get();
  // The siblings still to come at each level below `root`: a node's child
  // count (one field read) tells when its last child is done, so the cursor
  // never makes the failed move past a last child, which costs about as much
  // as a successful one.
  std::vector<uint32_t> siblings_left;
  uint32_t depth = 0;
  for (;;) {
    TSNode node = ts_tree_cursor_current_node(c);
    Walk next = visit(node, depth);
    if (next == Walk::Stop) return;
    uint32_t count = next == Walk::Descend ? ts_node_child_count(node) : 0;
    if (count > 0 && ts_tree_cursor_goto_first_child(c)) {
      siblings_left.push_back(count - 1);
      ++depth;
      continue;
    }
    // The current node's subtree is done: on to the next sibling of it or of
    // its nearest ancestor below `root`.
    for (;;) {
      leave(depth);
      if (depth == 0) return;
      if (siblings_left.back() > 0) {
        --siblings_left.back();
        if (ts_tree_cursor_goto_next_sibling(c)) break;
      }
      siblings_left.pop_back();
      ts_tree_cursor_goto_parent(c);
      --depth;
    }
  }
}

template <class Visit>
void walk_preorder(TSNode root, TreeCursor& cursor, Visit&& visit) {
  walk_preorder(root, cursor, std::forward<Visit>(visit), [](uint32_t) {});
}

// The ancestors of the node a walk_preorder visit is at, kept from the depths
// the walk reports, so that a visitor can read a node's parent and grandparent
// without ts_node_parent, which descends from the tree's root on every call.
// It also counts the named children each parent has shown so far, which gives
// a node's place among its named siblings without a scan of them.
class AncestorPath {
 public:
  // Records `node`, visited at `depth`, and returns its ancestors from the
  // walk's root down to its parent (empty for the root itself). The view
  // holds until the next call.
  std::span<const TSNode> enter(TSNode node, uint32_t depth) {
    // A path that reaches `depth` already ends in an earlier sibling of
    // `node`: the walk left that sibling's subtree without leaving the parent.
    uint32_t named_before = path_.size() > depth ? named_seen_[depth] : 0;
    path_.resize(depth);
    named_seen_.resize(depth);
    path_.push_back(node);
    const bool named = ts_node_is_named(node);
    named_seen_.push_back(named_before + (named ? 1 : 0));
    named_position_ = named && depth > 0 ? std::optional<uint32_t>(named_before) : std::nullopt;
    return std::span<const TSNode>(path_).first(depth);
  }

  // The index of the node last entered among the named children of its
  // parent, as ts_node_named_child counts them; none for the walk's root,
  // whose earlier siblings the walk never saw, and for an anonymous node.
  std::optional<uint32_t> named_position() const noexcept { return named_position_; }

 private:
  std::vector<TSNode> path_;
  // For the node at each depth of the path: how many named nodes, itself
  // included, its parent has shown up to it.
  std::vector<uint32_t> named_seen_;
  std::optional<uint32_t> named_position_;
};

// Every node of the subtree of `root`, `root` included, for which `predicate`
// holds, in preorder; matches are descended into.
template <class Predicate>
std::vector<TSNode> find_descendants(TSNode root, Predicate&& predicate) {
  std::vector<TSNode> found;
  TreeCursor cursor(root);
  walk_preorder(root, cursor, [&](TSNode node, uint32_t) {
    if (predicate(node)) found.push_back(node);
    return Walk::Descend;
  });
  return found;
}

// The first node in preorder of the subtree of `root`, `root` included, for
// which `predicate` holds.
template <class Predicate>
std::optional<TSNode> find_first_descendant(TSNode root, Predicate&& predicate) {
  std::optional<TSNode> found;
  TreeCursor cursor(root);
  walk_preorder(root, cursor, [&](TSNode node, uint32_t) {
    if (!predicate(node)) return Walk::Descend;
    found = node;
    return Walk::Stop;
  });
  return found;
}

}  // namespace tessik
