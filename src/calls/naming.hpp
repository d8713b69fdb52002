// Which nodes are functions, and what each is called: shared by the call
// graph, the control-flow graphs and the fingerprints, for every grammar.
// Both decide by node kinds, field names and tree shape alone.
#pragma once

#include <tree_sitter/api.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "query/kinds.hpp"
#include "query/node.hpp"

namespace tessik::calls {

// True exactly for the 20 function-like kinds, named or anonymous, whatever
// the grammar. Allocation-free.
bool is_function_kind(std::string_view kind) noexcept;

// The function-like kinds of the grammar of `language`: is_function_kind by
// symbol, for walks that test every node.
const KindSet& function_kinds(const TSLanguage* language);

// The name of a function-like node by the rule of its kind, or none. Never
// fails: a missing field, child or parent, or text that is not valid UTF-8,
// gives none. `source` is the text the node's tree was parsed from.
std::optional<std::string> get_function_name(TSNode node, std::string_view source);

// Where a walk met the node it names.
struct FunctionPlace {
  // From some node above the node down to its parent (AncestorPath in
  // query/search.hpp keeps them). An anonymous function takes its name from
  // its parent or grandparent, and tree-sitter finds a parent only by
  // descending from the root again, at a cost that grows with the node's
  // depth: a walk that names every function without them pays the square of
  // the nesting depth. Ancestors above the given ones are still looked up.
  std::span<const TSNode> ancestors;
  // The node's index among the named children of its parent, when the walk
  // counted it (AncestorPath does): a function in a Lua expression list is
  // named by its place there, and finding the place by a scan of the list
  // would cost a list of n functions the square of n.
  std::optional<uint32_t> named_position;
};

// What one walk's naming reads once and keeps: the named children of the Lua
// variable lists that functions were assigned from, so that a multiple
// assignment of n functions reads its variables once rather than up to each
// function's place. Holds nodes of one tree, for as long as the tree lives.
class NamingMemo {
 public:
  // The named child of `list` at `index`, or a null node.
  TSNode named_child(TSNode list, uint32_t index);

 private:
  struct NamedChildren {
    uint32_t start_byte;
    std::vector<TSNode> nodes;
  };
  std::unordered_map<const void*, NamedChildren> lists_;  // by the list node's id
};

// The same name, for a walk that knows where it met the node, as a view into
// the source (or a fixed name): a walk that names every function copies and
// validates no name, so names that hold other functions (a computed key in a
// JavaScript object, say) cost no more than the nodes they span.
std::optional<std::string_view> function_name(TSNode node, const FunctionPlace& place,
                                               const SourceText& source, NamingMemo& memo);

// The same name from the ancestors alone (see FunctionPlace).
std::optional<std::string> get_function_name(TSNode node, std::span<const TSNode> ancestors,
                                             std::string_view source);

}  // namespace tessik::calls
