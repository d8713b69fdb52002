#include "calls/naming.hpp"

#include <array>
#include <vector>

#include "query/node.hpp"
#include "query/tree.hpp"

namespace tessik::calls {

namespace {

constexpr std::array<std::string_view, 20> kFunctionKinds = {
    "program",
    "function",
    "task_body",
    "subroutine",
    "func_literal",
    "function_item",
    "arrow_function",
    "subprogram_body",
    "init_declaration",
    "module_procedure",
    "method_definition",
    "generator_function",
    "method_declaration",
    "function_definition",
    "function_expression",
    "function_declaration",
    "constructor_declaration",
    "local_function_statement",
    "generator_function_declaration",
    "expression_function_declaration",
};

// A name: a view into the source, or one of the fixed names below.
using Name = std::optional<std::string_view>;

// The node's text; none for a null node or invalid UTF-8.
Name text_of(TSNode node, const SourceText& source) {
  if (ts_node_is_null(node)) return std::nullopt;
  return source.text(node);
}

std::vector<TSNode> children_of(TSNode node, TreeCursor& cursor) {
  std::vector<TSNode> children;
  children.reserve(ts_node_child_count(node));
  cursor.reset(node);
  if (ts_tree_cursor_goto_first_child(cursor.get())) {
    do {
      children.push_back(ts_tree_cursor_current_node(cursor.get()));
    } while (ts_tree_cursor_goto_next_sibling(cursor.get()));
  }
  return children;
}

// The first child (named or anonymous) whose kind is `kind` or `other`, or a
// null node.
TSNode first_child_of_kind(TSNode node, std::string_view kind, std::string_view other = {}) {
  uint32_t count = ts_node_child_count(node);
  if (count == 0) return TSNode{};
  TreeCursor cursor(node);
  if (ts_tree_cursor_goto_first_child(cursor.get())) {
    do {
      TSNode child = ts_tree_cursor_current_node(cursor.get());
      std::string_view child_kind = node_kind(child);
      if (child_kind == kind || (!other.empty() && child_kind == other)) return child;
    } while (ts_tree_cursor_goto_next_sibling(cursor.get()));
  }
  return TSNode{};
}

TSNode first_named_child_of_kind(TSNode node, std::string_view kind) {
  uint32_t count = ts_node_named_child_count(node);
  for (uint32_t i = 0; i < count; ++i) {
    TSNode child = ts_node_named_child(node, i);
    if (node_kind(child) == kind) return child;
  }
  return TSNode{};
}

Name name_field(TSNode node, const SourceText& source) {
  return text_of(child_by_field(node, "name"), source);
}

Name name_in_child(TSNode node, std::string_view kind, const SourceText& source) {
  TSNode child = first_child_of_kind(node, kind);
  if (ts_node_is_null(child)) return std::nullopt;
  return name_field(child, source);
}

// What a declarator search does with one child.
enum class Step { Skip, Descend, Answer };

// Depth-first search over children in order, on an explicit stack. `step`
// classifies a child; `answer` gives the result of an Answer child. A name
// found anywhere ends the search; an Answer of none ends only the walk of the
// node whose child it is, and that node's parent goes on with its next child,
// as does the parent of a Descend child whose walk found nothing.
template <class StepOf, class AnswerOf>
Name declarator_search(TSNode start, StepOf step, AnswerOf answer) {
  struct Frame {
    std::vector<TSNode> children;
    std::size_t next = 0;
  };
  TreeCursor cursor(start);
  std::vector<Frame> stack;
  stack.push_back({children_of(start, cursor)});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.children.size()) {
      stack.pop_back();
      continue;
    }
    TSNode child = frame.children[frame.next++];
    switch (step(node_kind(child))) {
      case Step::Skip:
        break;
      case Step::Answer:
        if (Name name = answer(child)) return name;
        stack.pop_back();
        break;
      case Step::Descend:
        stack.push_back({children_of(child, cursor)});
        break;
    }
  }
  return std::nullopt;
}

// The name inside a "function_declarator" or "pointer_declarator".
Name get_declarator_name(TSNode node, const SourceText& source) {
  auto step = [](std::string_view kind) {
    if (kind == "identifier" || kind == "operator_name" || kind == "destructor_name" ||
        kind == "field_identifier" || kind == "qualified_identifier") {
      return Step::Answer;
    }
    if (kind == "pointer_declarator" || kind == "function_declarator") return Step::Descend;
    return Step::Skip;
  };
  return declarator_search(node, step, [&](TSNode child) { return text_of(child, source); });
}

// The declarator search of a C or C++ function definition: its
// "function_declarator" child, or one nested in "pointer_declarator" children,
// outermost first. Parenthesized, reference and array declarators are not
// searched.
Name get_c_name(TSNode node, const SourceText& source) {
  auto step = [](std::string_view kind) {
    if (kind == "function_declarator") return Step::Answer;
    if (kind == "pointer_declarator") return Step::Descend;
    return Step::Skip;
  };
  return declarator_search(node, step,
                           [&](TSNode child) { return get_declarator_name(child, source); });
}

// The position of `node` among the named children of `parent`, or none.
// One pass with a cursor: looking each position up by index would cost a scan
// per position.
std::optional<uint32_t> named_child_position(TSNode parent, TSNode node) {
  const uint32_t count = ts_node_named_child_count(parent);
  if (count == 0) return std::nullopt;
  TreeCursor cursor(parent);
  if (!ts_tree_cursor_goto_first_child(cursor.get())) return std::nullopt;
  uint32_t position = 0;
  do {
    TSNode child = ts_tree_cursor_current_node(cursor.get());
    if (!ts_node_is_named(child)) continue;
    if (ts_node_eq(child, node)) return position;
    if (++position == count) break;
  } while (ts_tree_cursor_goto_next_sibling(cursor.get()));
  return std::nullopt;
}

// The ancestors of the node being named: those the caller's walk knows, then
// tree-sitter's lookup above them, taken only when a rule reads that far up.
// With them the node's place among its named siblings, counted by the walk
// or found by a scan of the parent when a rule needs it.
class Ancestors {
 public:
  Ancestors(TSNode node, const FunctionPlace& place, NamingMemo& memo) noexcept
      : node_(node), known_(place.ancestors), named_position_(place.named_position),
        memo_(memo) {}

  // The ancestor `generation` levels up (1: the parent), or a null node.
  TSNode up(std::size_t generation) const noexcept {
    if (generation <= known_.size()) return known_[known_.size() - generation];
    TSNode ancestor = known_.empty() ? node_ : known_.front();
    for (std::size_t level = known_.size(); level < generation; ++level) {
      if (ts_node_is_null(ancestor)) break;
      ancestor = ts_node_parent(ancestor);
    }
    return ancestor;
  }

  // The node's index among the named children of `parent`, its parent.
  std::optional<uint32_t> named_position(TSNode parent) const {
    if (named_position_) return named_position_;
    return named_child_position(parent, node_);
  }

  NamingMemo& memo() const noexcept { return memo_; }

 private:
  TSNode node_;
  std::span<const TSNode> known_;
  std::optional<uint32_t> named_position_;
  NamingMemo& memo_;
};

// The name an anonymous function takes from the node it is the value of.
Name get_name_from_assignment_context(const Ancestors& ancestors, const SourceText& source) {
  TSNode parent = ancestors.up(1);
  if (ts_node_is_null(parent)) return std::nullopt;
  std::string_view kind = node_kind(parent);
  if (kind == "pair") return text_of(child_by_field(parent, "key"), source);
  if (kind == "variable_declarator" || kind == "public_field_definition") {
    return name_field(parent, source);
  }
  return std::nullopt;
}

// Lua: the variable at the function's position in `a, b = f, function() end`.
Name get_lua_assignment_name(TSNode expression_list, const Ancestors& ancestors,
                             const SourceText& source) {
  std::optional<uint32_t> position = ancestors.named_position(expression_list);
  if (!position) return std::nullopt;
  TSNode assignment = ancestors.up(2);
  if (ts_node_is_null(assignment) || node_kind(assignment) != "assignment_statement") {
    return std::nullopt;
  }
  TSNode variables = first_child_of_kind(assignment, "variable_list");
  if (ts_node_is_null(variables) || ts_node_named_child_count(variables) <= *position) {
    return std::nullopt;
  }
  TSNode variable = ancestors.memo().named_child(variables, *position);
  if (node_kind(variable) != "identifier") return std::nullopt;
  return text_of(variable, source);
}

Name function_definition_name(TSNode node, const Ancestors& ancestors,
                              const SourceText& source) {
  if (Name name = name_field(node, source)) return name;
  if (Name name = get_c_name(node, source)) return name;
  TSNode parent = ancestors.up(1);
  if (ts_node_is_null(parent)) return std::nullopt;
  std::string_view kind = node_kind(parent);
  if (kind == "field") return text_of(first_named_child_of_kind(parent, "identifier"), source);
  if (kind == "expression_list") return get_lua_assignment_name(parent, ancestors, source);
  return std::nullopt;
}

Name program_name(TSNode node, const SourceText& source) {
  TSNode statement = first_child_of_kind(node, "program_statement");
  if (ts_node_is_null(statement)) return std::nullopt;
  if (ts_node_named_child_count(statement) > 0) {
    if (Name name = text_of(ts_node_named_child(statement, 0), source)) return name;
  }
  return std::string_view("program");
}

}  // namespace

bool is_function_kind(std::string_view kind) noexcept {
  for (std::string_view function_kind : kFunctionKinds) {
    if (kind == function_kind) return true;
  }
  return false;
}

namespace {
struct FunctionKinds {};
}  // namespace

const KindSet& function_kinds(const TSLanguage* language) {
  return cached_kind_set<FunctionKinds>(
      language, [](std::string_view, std::string_view kind) { return is_function_kind(kind); });
}

TSNode NamingMemo::named_child(TSNode list, uint32_t index) {
  NamedChildren& children = lists_[list.id];
  const uint32_t start_byte = ts_node_start_byte(list);
  if (children.nodes.empty() || children.start_byte != start_byte) {
    children.start_byte = start_byte;
    children.nodes.clear();
    TreeCursor cursor(list);
    if (ts_tree_cursor_goto_first_child(cursor.get())) {
      do {
        TSNode child = ts_tree_cursor_current_node(cursor.get());
        if (ts_node_is_named(child)) children.nodes.push_back(child);
      } while (ts_tree_cursor_goto_next_sibling(cursor.get()));
    }
  }
  return index < children.nodes.size() ? children.nodes[index] : TSNode{};
}

std::optional<std::string> get_function_name(TSNode node, std::string_view source) {
  return get_function_name(node, std::span<const TSNode>(), source);
}

std::optional<std::string> get_function_name(TSNode node, std::span<const TSNode> ancestors,
                                             std::string_view source) {
  NamingMemo memo;
  Name name = function_name(node, FunctionPlace{ancestors, std::nullopt},
                            SourceText::unread(source), memo);
  if (!name) return std::nullopt;
  return std::string(*name);
}

std::optional<std::string_view> function_name(TSNode node, const FunctionPlace& place,
                                               const SourceText& source, NamingMemo& memo) {
  const Ancestors ancestors(node, place, memo);
  std::string_view kind = node_kind(node);
  if (kind == "program") return program_name(node, source);
  if (kind == "function") return name_in_child(node, "function_statement", source);
  if (kind == "subroutine") return name_in_child(node, "subroutine_statement", source);
  if (kind == "module_procedure") return name_in_child(node, "module_procedure_statement", source);
  if (kind == "task_body") return text_of(first_child_of_kind(node, "identifier"), source);
  if (kind == "subprogram_body" || kind == "expression_function_declaration") {
    TSNode specification =
        first_child_of_kind(node, "procedure_specification", "function_specification");
    if (ts_node_is_null(specification)) return std::nullopt;
    return name_field(specification, source);
  }
  if (kind == "func_literal") return std::nullopt;
  if (kind == "init_declaration") return std::string_view("init");
  if (kind == "function_item" || kind == "method_definition" || kind == "generator_function" ||
      kind == "method_declaration" || kind == "constructor_declaration" ||
      kind == "local_function_statement" || kind == "generator_function_declaration") {
    return name_field(node, source);
  }
  if (kind == "arrow_function") return get_name_from_assignment_context(ancestors, source);
  if (kind == "function_expression") {
    if (Name name = name_field(node, source)) return name;
    return get_name_from_assignment_context(ancestors, source);
  }
  if (kind == "function_declaration") {
    if (Name name = name_field(node, source)) return name;
    return text_of(first_child_of_kind(node, "simple_identifier"), source);
  }
  if (kind == "function_definition") return function_definition_name(node, ancestors, source);
  return get_c_name(node, source);
}

}  // namespace tessik::calls
