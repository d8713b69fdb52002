#include "imports/rules.hpp"

#include <array>
#include <cstddef>
#include <initializer_list>

#include "imports/text.hpp"
#include "query/names.hpp"
#include "query/node.hpp"
#include "query/tree.hpp"

namespace tessik::imports {

namespace {

// The nodes a row matches: a kind of `kinds` and, when a guard is set, a
// child under `guard_field` whose trimmed text is exactly `guard_text`.
struct Match {
  constexpr Match(std::initializer_list<std::string_view> node_kinds) : kinds(node_kinds) {}

  constexpr Match whose(std::string_view field, std::string_view text) const {
    Match guarded = *this;
    guarded.guard_field = field;
    guarded.guard_text = text;
    return guarded;
  }

  NameList kinds;
  std::string_view guard_field{};
  std::string_view guard_text{};
};

// Where a row finds the node or nodes whose text it takes.
enum class From {
  Field,                         // the child under `field`
  ChildrenWithField,             // every child carrying `field`, in order
  NamedChildrenWithField,        // every named child carrying `field`, in order
  NamedChildrenOfKind,           // every named child of a kind in `kinds`, in order
  FirstNamedChild,               // the named child at index 0
  FirstNamedChildOfKind,         // the first named child of a kind in `kinds`
  AliasTargetElseFirstNamedChild,  // see alias_target_else_first_named_child
};

struct Place {
  From from;
  std::string_view field{};
  NameList kinds{};
  std::string_view token{};
  // Applied to each node found: take its first named child instead (none
  // when it has none).
  bool first_named_child_of_each = false;
  // Applied to each node found: a node of `unwrap_kind` gives its child under
  // `unwrap_field` instead, or itself when it has none.
  std::string_view unwrap_kind{};
  std::string_view unwrap_field{};

  constexpr Place then_first_named_child() const {
    Place next = *this;
    next.first_named_child_of_each = true;
    return next;
  }
  constexpr Place unwrapping(std::string_view kind, std::string_view inner_field) const {
    Place next = *this;
    next.unwrap_kind = kind;
    next.unwrap_field = inner_field;
    return next;
  }
};

constexpr Place field(std::string_view name) { return {From::Field, name}; }
constexpr Place children_with_field(std::string_view name) {
  return {From::ChildrenWithField, name};
}
constexpr Place named_children_with_field(std::string_view name) {
  return {From::NamedChildrenWithField, name};
}
constexpr Place named_children_of_kind(NameList kinds) {
  return {From::NamedChildrenOfKind, {}, kinds};
}
constexpr Place first_named_child() { return {From::FirstNamedChild}; }
constexpr Place first_named_child_of_kind(NameList kinds) {
  return {From::FirstNamedChildOfKind, {}, kinds};
}
// An alias directive (one that has `alias_field`) names its target after the
// anonymous `token`: the first named child past it that is no comment. Any
// other directive names its first named child.
constexpr Place alias_target_else_first_named_child(std::string_view alias_field,
                                                    std::string_view token) {
  return {From::AliasTargetElseFirstNamedChild, alias_field, {}, token};
}

enum class Treatment {
  Trimmed,   // the node's trimmed text
  Unquoted,  // the trimmed text without one enclosing pair of quotes or <>
  Joined,    // the trimmed texts of all nodes found, joined with "."
};

enum class Strings {
  One,        // one when the field or child exists
  ZeroOrOne,  // one when at least one child qualifies
  Each,       // one per qualifying child
};

struct ImportRule {
  NameList keys;
  Match nodes;
  Place place;
  Treatment treatment;
  Strings strings;
};

using enum Treatment;
using enum Strings;

// A node matches at most one row of its key: the kinds of one key differ.
constexpr ImportRule kImportRules[] = {
    // keys / node kinds / text taken from / treatment / strings per node
    {{"c", "cpp"}, {"preproc_include"}, field("path"), Unquoted, One},
    {{"go"}, {"import_spec"}, field("path"), Unquoted, One},
    // tsx has the same import nodes and fields as typescript. In typescript an
    // import_statement around an import_require_clause has no "source" of its
    // own, so a require-style import gives its string once, from the clause.
    {{"javascript", "typescript", "tsx"}, {"import_statement", "import_require_clause"},
     field("source"), Unquoted, One},
    // `import a.b as c` names a.b: the alias is dropped.
    {{"python"}, {"import_statement"},
     children_with_field("name").unwrapping("aliased_import", "name"), Trimmed, Each},
    {{"python"}, {"import_from_statement"}, field("module_name"), Trimmed, One},
    {{"rust"}, {"use_declaration"}, field("argument"), Trimmed, One},
    {{"java"}, {"import_declaration"}, named_children_of_kind({"scoped_identifier", "identifier"}),
     Trimmed, Each},
    // `using A = B.C;` names B.C; A is only a local alias. The "name" field
    // exists on alias directives alone.
    {{"csharp"}, {"using_directive"}, alias_target_else_first_named_child("name", "="), Trimmed,
     One},
    // The anonymous keyword token "import" matches too, and adds nothing.
    {{"kotlin"}, {"import"}, first_named_child_of_kind({"qualified_identifier", "identifier"}),
     Trimmed, ZeroOrOne},
    {{"swift"}, {"import_declaration"}, named_children_of_kind({"identifier"}), Joined, ZeroOrOne},
    // Every identifier of every path carries "path" (so do the "." tokens,
    // which are anonymous); selectors, wildcards and renames do not.
    {{"scala"}, {"import_declaration"}, named_children_with_field("path"), Joined, ZeroOrOne},
    {{"php"},
     {"include_expression", "include_once_expression", "require_expression",
      "require_once_expression"},
     first_named_child(), Unquoted, One},
    {{"php"}, {"namespace_use_clause"}, first_named_child_of_kind({"name", "qualified_name"}),
     Trimmed, ZeroOrOne},
    {{"php"}, {"namespace_use_declaration"},
     named_children_of_kind({"name", "namespace_name", "qualified_name"}), Trimmed, Each},
    {{"lua"}, Match{"function_call"}.whose("name", "require"),
     field("arguments").then_first_named_child(), Unquoted, One},
    {{"ada"}, {"with_clause"}, named_children_of_kind({"selected_component", "identifier"}),
     Trimmed, Each},
    {{"fortran"}, {"include_statement"}, field("path"), Unquoted, One},
    {{"fortran"}, {"use_statement"}, first_named_child_of_kind({"module_name"}), Trimmed,
     ZeroOrOne},
};

// The one row of a key that has a single row.
constexpr const ImportRule& rule_of(std::string_view key) {
  for (const ImportRule& rule : kImportRules) {
    if (rule.keys.contains(key)) return rule;
  }
  throw "no import rule for this key";  // not a constant: fails to compile
}

constexpr const ImportRule& kAdaRule = rule_of("ada");
constexpr const ImportRule& kKotlinRule = rule_of("kotlin");
constexpr const ImportRule& kSwiftRule = rule_of("swift");
constexpr const ImportRule& kScalaRule = rule_of("scala");

// Calls `visit(child, field_id)` for the children of `node` in order, named
// and anonymous, until it returns false. Children of hidden grammar nodes
// count as the node's own, with the fields they inherit.
template <class Visit>
void for_each_child(TSNode node, Visit&& visit) {
  if (ts_node_child_count(node) == 0) return;
  TreeCursor cursor(node);
  TSTreeCursor* c = cursor.get();
  if (!ts_tree_cursor_goto_first_child(c)) return;
  do {
    if (!visit(ts_tree_cursor_current_node(c), ts_tree_cursor_current_field_id(c))) return;
  } while (ts_tree_cursor_goto_next_sibling(c));
}

bool matches(const Match& match, TSNode node, std::string_view source) {
  if (!match.kinds.contains(node_kind(node))) return false;
  if (match.guard_field.empty()) return true;
  TSNode guard = child_by_field(node, match.guard_field);
  return !ts_node_is_null(guard) && node_text_is(guard, source, match.guard_text);
}

std::vector<TSNode> found_nodes(const Place& place, TSNode node) {
  std::vector<TSNode> found;
  auto keep = [&found](TSNode child) {
    if (!ts_node_is_null(child)) found.push_back(child);
  };
  switch (place.from) {
    case From::Field:
      keep(child_by_field(node, place.field));
      break;
    case From::ChildrenWithField:
    case From::NamedChildrenWithField: {
      TSFieldId id = ts_language_field_id_for_name(ts_node_language(node), place.field.data(),
                                                   static_cast<uint32_t>(place.field.size()));
      if (id == 0) break;  // the grammar has no such field
      const bool named_only = place.from == From::NamedChildrenWithField;
      for_each_child(node, [&](TSNode child, TSFieldId child_field) {
        if (child_field == id && (!named_only || ts_node_is_named(child))) keep(child);
        return true;
      });
      break;
    }
    case From::NamedChildrenOfKind:
      for_each_child(node, [&](TSNode child, TSFieldId) {
        if (ts_node_is_named(child) && place.kinds.contains(node_kind(child))) keep(child);
        return true;
      });
      break;
    case From::FirstNamedChild:
      keep(ts_node_named_child(node, 0));
      break;
    case From::FirstNamedChildOfKind:
      for_each_child(node, [&](TSNode child, TSFieldId) {
        if (!ts_node_is_named(child) || !place.kinds.contains(node_kind(child))) return true;
        keep(child);
        return false;
      });
      break;
    case From::AliasTargetElseFirstNamedChild: {
      if (ts_node_is_null(child_by_field(node, place.field))) {
        keep(ts_node_named_child(node, 0));
        break;
      }
      bool past_token = false;
      for_each_child(node, [&](TSNode child, TSFieldId) {
        if (!past_token) {
          past_token = !ts_node_is_named(child) && node_kind(child) == place.token;
          return true;
        }
        if (!ts_node_is_named(child) || ts_node_is_extra(child)) return true;
        keep(child);
        return false;
      });
      break;
    }
  }

  if (place.first_named_child_of_each) {
    std::vector<TSNode> inner;
    for (TSNode outer : found) {
      TSNode child = ts_node_named_child(outer, 0);
      if (!ts_node_is_null(child)) inner.push_back(child);
    }
    found = std::move(inner);
  }
  if (!place.unwrap_kind.empty()) {
    for (TSNode& chosen : found) {
      if (node_kind(chosen) != place.unwrap_kind) continue;
      TSNode inner = child_by_field(chosen, place.unwrap_field);
      if (!ts_node_is_null(inner)) chosen = inner;
    }
  }
  return found;
}

void append_texts(const ImportRule& rule, const std::vector<TSNode>& found,
                  std::string_view source, std::vector<std::string>& sources) {
  if (found.empty()) return;
  if (rule.treatment == Joined) {
    std::string joined;
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (i > 0) joined += '.';
      joined += node_text(found[i], source);
    }
    sources.push_back(std::move(joined));
    return;
  }
  const std::size_t count = rule.strings == Each ? found.size() : 1;
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view text = node_text(found[i], source);
    sources.push_back(rule.treatment == Unquoted ? unquote(text) : std::string(text));
  }
}

void apply(const ImportRule& rule, TSNode node, std::string_view source,
           std::vector<std::string>& sources) {
  if (!matches(rule.nodes, node, source)) return;
  append_texts(rule, found_nodes(rule.place, node), source, sources);
}

}  // namespace

bool is_rule_kind(std::string_view language_key, std::string_view kind) noexcept {
  for (const ImportRule& rule : kImportRules) {
    if (rule.keys.contains(language_key) && rule.nodes.kinds.contains(kind)) return true;
  }
  return false;
}

void extract(TSNode node, std::string_view source, std::string_view language_key,
             std::vector<std::string>& sources) {
  for (const ImportRule& rule : kImportRules) {
    if (rule.keys.contains(language_key)) apply(rule, node, source, sources);
  }
}

void extract_ada(TSNode node, std::string_view source, std::vector<std::string>& sources) {
  apply(kAdaRule, node, source, sources);
}

void extract_kotlin(TSNode node, std::string_view source, std::vector<std::string>& sources) {
  apply(kKotlinRule, node, source, sources);
}

void extract_swift(TSNode node, std::string_view source, std::vector<std::string>& sources) {
  apply(kSwiftRule, node, source, sources);
}

void extract_scala(TSNode node, std::string_view source, std::vector<std::string>& sources) {
  apply(kScalaRule, node, source, sources);
}

}  // namespace tessik::imports
