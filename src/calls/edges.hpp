// Call-graph edges of one parsed file: one record per recognised call site of
// every named function-like node, with C and C++ function-pointer variables
// followed inside one caller. Decided by node kinds and fields alone, the
// same way for every grammar.
#pragma once

#include <tree_sitter/api.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessik::calls {

struct CallEdge {
  std::string caller;
  std::string callee;
  bool is_external = false;  // no function or macro of the file bears `callee` as its name
};

// Every edge of the tree: grouped by caller, callers in preorder, each
// caller's call sites in walk order; nothing merged. Never fails. `source` is
// the text `root`'s tree was parsed from. One walk of the tree gives what
// collect_pointer_aliases and collect_call_names give each caller.
std::vector<CallEdge> call_edges(TSNode root, std::string_view source);

// Function-pointer variable name -> the function it was last set to, within
// one caller. Keys and targets are views into the source.
using PointerAliases = std::unordered_map<std::string_view, std::string_view>;

// The declarations and assignments of function pointers anywhere in the
// caller's subtree; the last one in preorder decides a name's target.
PointerAliases collect_pointer_aliases(TSNode caller, std::string_view source);

// The callee text of every call site in the caller's subtree, in preorder.
// When the subtree holds an error, nested function-like nodes are left out
// (but for misparsed "function_definition" nodes).
std::vector<std::string_view> collect_call_names(TSNode caller, std::string_view source,
                                                 const PointerAliases& pointer_aliases);

// True when the declarator's subtree holds both a "function_declarator" and
// a "pointer_declarator", in any arrangement.
bool declarator_is_function_pointer(TSNode declarator);

// The variable name inside a declarator: its "declarator" child is searched
// before its children in order. Safe for any nesting depth.
std::optional<std::string_view> extract_innermost_identifier(TSNode node, std::string_view source);

// The function an initialiser or assigned value names, through casts,
// address-of, dereference and parentheses.
std::optional<std::string_view> rhs_target_function_name(TSNode node, std::string_view source);

}  // namespace tessik::calls
