// Which nodes are functions, and what each is called: shared by the call
// graph, the control-flow graphs and the fingerprints, for every grammar.
// Both decide by node kinds, field names and tree shape alone.
#pragma once

#include <tree_sitter/api.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "query/kinds.hpp"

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

// The same name, for a walk that knows the node's ancestors: `ancestors` runs
// from some node above `node` down to its parent (AncestorPath in
// query/search.hpp keeps them). An anonymous function takes its name from its
// parent or grandparent, and tree-sitter finds a parent only by descending
// from the root again, at a cost that grows with the node's depth: a walk
// that names every function through the other form pays the square of the
// nesting depth. Ancestors above the given ones are still looked up.
std::optional<std::string> get_function_name(TSNode node, std::span<const TSNode> ancestors,
                                             std::string_view source);

}  // namespace tessik::calls
