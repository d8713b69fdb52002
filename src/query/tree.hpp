// Owning handles for tree-sitter objects. Every parser, tree and cursor the
// module makes lives in one of these, so no path can leak or double-free one.
#pragma once

#include <tree_sitter/api.h>

#include <utility>

namespace tessik {

class Parser {
 public:
  Parser() : parser_(ts_parser_new()) {}
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  ~Parser() { ts_parser_delete(parser_); }

  TSParser* get() const noexcept { return parser_; }

 private:
  TSParser* parser_;
};

class Tree {
 public:
  Tree() noexcept = default;
  explicit Tree(TSTree* tree) noexcept : tree_(tree) {}
  Tree(Tree&& other) noexcept : tree_(std::exchange(other.tree_, nullptr)) {}
  Tree& operator=(Tree&& other) noexcept {
    if (this != &other) {
      reset();
      tree_ = std::exchange(other.tree_, nullptr);
    }
    return *this;
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  ~Tree() { reset(); }

  explicit operator bool() const noexcept { return tree_ != nullptr; }
  TSNode root() const noexcept { return ts_tree_root_node(tree_); }
  void reset() noexcept {
    if (tree_ != nullptr) ts_tree_delete(tree_);
    tree_ = nullptr;
  }

 private:
  TSTree* tree_ = nullptr;
};

// A tree cursor that can be moved to any node of any tree and reused, so a
// walk pays for one cursor rather than one per visited node.
class TreeCursor {
 public:
  explicit TreeCursor(TSNode start) noexcept : cursor_(ts_tree_cursor_new(start)) {}
  TreeCursor(const TreeCursor&) = delete;
  TreeCursor& operator=(const TreeCursor&) = delete;
  ~TreeCursor() { ts_tree_cursor_delete(&cursor_); }

  void reset(TSNode node) noexcept { ts_tree_cursor_reset(&cursor_, node); }
  TSTreeCursor* get() noexcept { return &cursor_; }

 private:
  TSTreeCursor cursor_;
};

}  // namespace tessik
