#include "calls/edges.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <unordered_set>
#include <utility>

#include "calls/naming.hpp"
#include "query/node.hpp"
#include "query/search.hpp"
#include "query/tree.hpp"

namespace tessik::calls {

namespace {

// Names that a "function_definition" gets when the parser mistakes a
// statement or declaration for one, typically inside a broken function.
constexpr std::array<std::string_view, 17> kMisparseKeywords = {
    "if",    "do",     "for",    "else",   "case",   "goto",    "enum",    "while",   "break",
    "union", "switch", "return", "sizeof", "struct", "default", "typedef", "continue",
};

// Where a call site's callee text comes from.
enum class CalleeFrom {
  FunctionChild,          // the "function" child, read by its kind (kCalledForms)
  NameField,              // the text of the "name" child
  TypeField,              // the text of the "type" child
  FirstNamedChildBefore,  // the first named child that is not part of the call's suffix
};

// When a row applies to a node of one of its kinds.
enum class Condition { None, HasFunctionField, LacksFunctionField };

struct CallSiteRule {
  std::array<std::string_view, 3> kinds;  // unused slots are empty
  Condition condition;
  CalleeFrom callee;
};

// Tested in order; the first row that applies decides, so one node gives at
// most one callee.
constexpr std::array<CallSiteRule, 5> kCallSiteRules = {{
    {{"call_expression", "call", "invocation_expression"},
     Condition::HasFunctionField, CalleeFrom::FunctionChild},
    {{"procedure_call_statement", "function_call"}, Condition::None, CalleeFrom::NameField},
    {{"method_invocation"}, Condition::None, CalleeFrom::NameField},
    // Calls of grammars without a "function" field (kotlin, swift, fortran).
    {{"call_expression"}, Condition::LacksFunctionField, CalleeFrom::FirstNamedChildBefore},
    {{"object_creation_expression"}, Condition::None, CalleeFrom::TypeField},
}};

// How the "function" child of a call names its callee.
enum class CalledForm {
  Identifier,     // its text, or the function a pointer alias stands for
  FieldOfAccess,  // the text of its "field" child: the method name alone
  WholeText,      // its whole text, receiver or scope included
};

constexpr std::array<std::pair<std::string_view, CalledForm>, 7> kCalledForms = {{
    {"identifier", CalledForm::Identifier},
    {"field_expression", CalledForm::FieldOfAccess},
    {"attribute", CalledForm::WholeText},
    {"scoped_identifier", CalledForm::WholeText},
    {"member_expression", CalledForm::WholeText},
    {"selector_expression", CalledForm::WholeText},
    {"member_access_expression", CalledForm::WholeText},
}};

// Children of a field-less call that follow the callee.
constexpr std::array<std::string_view, 4> kCallSuffixKinds = {
    "call_suffix", "type_arguments", "value_arguments", "annotated_lambda"};

template <std::size_t N>
constexpr bool is_one_of(std::string_view kind, const std::array<std::string_view, N>& kinds) {
  return !kind.empty() && std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

using Text = std::optional<std::string_view>;

Text field_text(TSNode node, std::string_view field, std::string_view source) {
  TSNode child = child_by_field(node, field);
  if (ts_node_is_null(child)) return std::nullopt;
  return node_text(child, source);
}

Text callee_of_function_child(TSNode function, std::string_view source,
                              const PointerAliases& pointer_aliases) {
  std::string_view kind = node_kind(function);
  for (const auto& [form_kind, form] : kCalledForms) {
    if (kind != form_kind) continue;
    switch (form) {
      case CalledForm::Identifier: {
        Text text = node_text(function, source);
        if (!text) return std::nullopt;
        auto alias = pointer_aliases.find(*text);
        return alias != pointer_aliases.end() ? alias->second : *text;
      }
      case CalledForm::FieldOfAccess:
        return field_text(function, "field", source);
      case CalledForm::WholeText:
        return node_text(function, source);
    }
  }
  return std::nullopt;
}

Text first_named_child_before_suffix(TSNode call, std::string_view source, TreeCursor& cursor) {
  cursor.reset(call);
  TSTreeCursor* c = cursor.get();
  if (!ts_tree_cursor_goto_first_child(c)) return std::nullopt;
  do {
    TSNode child = ts_tree_cursor_current_node(c);
    if (ts_node_is_named(child) && !is_one_of(node_kind(child), kCallSuffixKinds)) {
      return node_text(child, source);
    }
  } while (ts_tree_cursor_goto_next_sibling(c));
  return std::nullopt;
}

// The callee of a call site, or none when the node is no call site or its
// callee text is absent. `cursor` is scratch.
Text callee_of(TSNode node, std::string_view source, const PointerAliases& pointer_aliases,
               TreeCursor& cursor) {
  std::string_view kind = node_kind(node);
  for (const CallSiteRule& rule : kCallSiteRules) {
    if (!is_one_of(kind, rule.kinds)) continue;
    TSNode function = child_by_field(node, "function");
    if (rule.condition == Condition::HasFunctionField && ts_node_is_null(function)) continue;
    if (rule.condition == Condition::LacksFunctionField && !ts_node_is_null(function)) continue;
    switch (rule.callee) {
      case CalleeFrom::FunctionChild:
        return callee_of_function_child(function, source, pointer_aliases);
      case CalleeFrom::NameField:
        return field_text(node, "name", source);
      case CalleeFrom::TypeField:
        return field_text(node, "type", source);
      case CalleeFrom::FirstNamedChildBefore:
        return first_named_child_before_suffix(node, source, cursor);
    }
  }
  return std::nullopt;
}

bool has_parenthesized_declarator(TSNode node) {
  TSNode declarator = child_by_field(node, "declarator");
  return !ts_node_is_null(declarator) && has_kind(declarator, "parenthesized_declarator");
}

// Which children the call walk of a caller whose subtree holds an error
// enters. Around an error the parser's function-like nodes are unreliable, so
// they are left out, but for "function_definition" nodes that look like
// statements it mistook for definitions: a parenthesized declarator, or a
// keyword for a name.
bool walked_despite_error(TSNode child, TSNode parent, std::string_view source) {
  std::string_view kind = node_kind(child);
  if (!is_function_kind(kind)) return true;
  if (kind != "function_definition") return false;
  if (has_parenthesized_declarator(child)) return true;
  std::optional<std::string> name = get_function_name(child, std::span(&parent, 1), source);
  return name && is_one_of(std::string_view(*name), kMisparseKeywords);
}

// Preorder walk over the whole subtree of `root`, `visit` called on each node.
template <class Visit>
void walk(TSNode root, Visit&& visit) {
  std::vector<TSNode> stack{root};
  TreeCursor cursor(root);
  while (!stack.empty()) {
    TSNode node = stack.back();
    stack.pop_back();
    visit(node);
    push_children_reversed(node, stack, cursor);
  }
}

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
  }
};
using NameSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

// Preorder walk over the whole tree of `root`, `visit` called on each node
// with its ancestors, which naming an anonymous function reads.
template <class Visit>
void walk_with_ancestors(TSNode root, Visit&& visit) {
  TreeCursor cursor(root);
  AncestorPath path;
  walk_preorder(root, cursor, [&](TSNode node, uint32_t depth) {
    visit(node, path.enter(node, depth));
    return Walk::Descend;
  });
}

// Pass 1: every name a call could reach inside the file.
NameSet defined_names(TSNode root, std::string_view source) {
  NameSet names;
  walk_with_ancestors(root, [&](TSNode node, std::span<const TSNode> ancestors) {
    std::string_view kind = node_kind(node);
    if (is_function_kind(kind)) {
      if (std::optional<std::string> name = get_function_name(node, ancestors, source)) {
        names.insert(std::move(*name));
      }
    } else if (kind == "preproc_function_def" || kind == "preproc_def") {
      if (Text name = field_text(node, "name", source)) names.emplace(*name);
    }
  });
  return names;
}

struct NamedFunction {
  TSNode node;
  std::string name;
};

// Pass 2: the callers, in preorder. A "function_definition" whose whole
// declarator is parenthesized is most often a statement the parser took for
// one (a macro call followed by a block), so it is no caller.
std::vector<NamedFunction> named_functions(TSNode root, std::string_view source) {
  std::vector<NamedFunction> functions;
  walk_with_ancestors(root, [&](TSNode node, std::span<const TSNode> ancestors) {
    std::string_view kind = node_kind(node);
    if (!is_function_kind(kind)) return;
    if (kind == "function_definition" && has_parenthesized_declarator(node)) return;
    if (std::optional<std::string> name = get_function_name(node, ancestors, source)) {
      functions.push_back({node, std::move(*name)});
    }
  });
  return functions;
}

}  // namespace

bool declarator_is_function_pointer(TSNode declarator) {
  auto of_kind = [](std::string_view kind) {
    return [kind](TSNode node) { return node_kind(node) == kind; };
  };
  return find_first_descendant(declarator, of_kind("function_declarator")) &&
         find_first_descendant(declarator, of_kind("pointer_declarator"));
}

std::optional<std::string_view> extract_innermost_identifier(TSNode node,
                                                             std::string_view source) {
  // Depth first, a node's "declarator" child before all its other children
  // in order. Trying that child once is enough: a second try gives the same.
  std::vector<TSNode> stack{node};
  TreeCursor cursor(node);
  while (!stack.empty()) {
    TSNode current = stack.back();
    stack.pop_back();
    if (has_kind(current, "identifier")) {
      if (Text text = node_text(current, source)) return text;
      continue;
    }
    TSNode declarator = child_by_field(current, "declarator");
    std::size_t first = stack.size();
    push_children_reversed(current, stack, cursor);
    if (ts_node_is_null(declarator)) continue;
    auto pushed = stack.begin() + static_cast<std::ptrdiff_t>(first);
    stack.erase(std::remove_if(pushed, stack.end(),
                               [&](TSNode child) { return ts_node_eq(child, declarator); }),
                stack.end());
    stack.push_back(declarator);
  }
  return std::nullopt;
}

std::optional<std::string_view> rhs_target_function_name(TSNode node, std::string_view source) {
  while (!ts_node_is_null(node)) {
    std::string_view kind = node_kind(node);
    if (kind == "identifier") return node_text(node, source);
    if (kind == "cast_expression") {
      node = child_by_field(node, "value");
    } else if (kind == "unary_expression" || kind == "pointer_expression") {
      node = child_by_field(node, "argument");
    } else if (kind == "parenthesized_expression") {
      node = ts_node_named_child(node, 0);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

PointerAliases collect_pointer_aliases(TSNode caller, std::string_view source) {
  PointerAliases aliases;
  TreeCursor children(caller);
  walk(caller, [&](TSNode node) {
    std::string_view kind = node_kind(node);
    if (kind == "declaration") {
      children.reset(node);
      TSTreeCursor* c = children.get();
      if (!ts_tree_cursor_goto_first_child(c)) return;
      do {
        TSNode init = ts_tree_cursor_current_node(c);
        if (!has_kind(init, "init_declarator")) continue;
        TSNode declarator = child_by_field(init, "declarator");
        if (ts_node_is_null(declarator) || !declarator_is_function_pointer(declarator)) continue;
        Text name = extract_innermost_identifier(declarator, source);
        if (!name) continue;
        TSNode value = child_by_field(init, "value");
        if (ts_node_is_null(value)) continue;
        if (Text target = rhs_target_function_name(value, source)) {
          aliases.insert_or_assign(*name, *target);
        }
      } while (ts_tree_cursor_goto_next_sibling(c));
    } else if (kind == "assignment_expression") {
      TSNode left = child_by_field(node, "left");
      TSNode right = child_by_field(node, "right");
      if (ts_node_is_null(left) || ts_node_is_null(right) || !has_kind(left, "identifier")) return;
      Text name = node_text(left, source);
      if (!name) return;
      auto alias = aliases.find(*name);
      if (alias == aliases.end()) return;
      if (Text target = rhs_target_function_name(right, source)) alias->second = *target;
    }
  });
  return aliases;
}

std::vector<std::string_view> collect_call_names(TSNode caller, std::string_view source,
                                                 const PointerAliases& pointer_aliases) {
  std::vector<std::string_view> callees;
  const bool has_error = ts_node_has_error(caller);
  std::vector<TSNode> stack{caller};
  TreeCursor cursor(caller);
  TreeCursor scratch(caller);
  while (!stack.empty()) {
    TSNode node = stack.back();
    stack.pop_back();
    if (Text callee = callee_of(node, source, pointer_aliases, scratch)) {
      callees.push_back(*callee);
    }
    std::size_t first = stack.size();
    push_children_reversed(node, stack, cursor);
    if (has_error) {
      auto pushed = stack.begin() + static_cast<std::ptrdiff_t>(first);
      auto left_out = [&](TSNode child) { return !walked_despite_error(child, node, source); };
      stack.erase(std::remove_if(pushed, stack.end(), left_out), stack.end());
    }
  }
  return callees;
}

std::vector<CallEdge> call_edges(TSNode root, std::string_view source) {
  const NameSet names = defined_names(root, source);
  std::vector<CallEdge> edges;
  for (const NamedFunction& caller : named_functions(root, source)) {
    PointerAliases aliases = collect_pointer_aliases(caller.node, source);
    for (std::string_view callee : collect_call_names(caller.node, source, aliases)) {
      edges.push_back({caller.name, std::string(callee), !names.contains(callee)});
    }
  }
  return edges;
}

}  // namespace tessik::calls
