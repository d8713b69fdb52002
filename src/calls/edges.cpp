#include "calls/edges.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "calls/naming.hpp"
#include "query/kinds.hpp"
#include "query/names.hpp"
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
  NameList kinds;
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
enum class CalledForm : std::uint8_t {
  None,           // it names none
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
constexpr NameList kCallSuffixKinds = {"call_suffix", "type_arguments", "value_arguments",
                                       "annotated_lambda"};

constexpr NameList kMacroDefinitionKinds = {"preproc_function_def", "preproc_def"};

// What the walk does at a node of a kind.
enum class Role : std::uint8_t {
  Other,            // nothing: the common node
  Function,         // a function-like node: maybe a defined name and a caller
  MacroDefinition,  // a defined name
  CallSite,         // a kind of kCallSiteRules
  Declaration,      // may set function-pointer aliases
  Assignment,       // may reset them
};

// One kind's part in the rules, looked up by symbol.
struct KindTraits {
  Role role = Role::Other;
  std::uint8_t call_site_rows = 0;  // bit i set: row i of kCallSiteRules names the kind
  CalledForm called_form = CalledForm::None;
  bool call_suffix = false;
  bool function_definition = false;
  bool parenthesized_declarator = false;
  bool function_declarator = false;
  bool pointer_declarator = false;
  bool init_declarator = false;
  bool identifier = false;
};

// The fields the rules read.
enum class Field : std::uint8_t { Function, Name, Type, FieldName, Declarator, Value, Left, Right };
constexpr std::array<std::string_view, 8> kFieldNames = {
    "function", "name", "type", "field", "declarator", "value", "left", "right"};

// The rule tables above resolved against one grammar, so that the walk tests
// a node's kind with one table read and reads fields by id, never comparing
// kind or field texts. Built once per grammar.
class GrammarRules {
 public:
  explicit GrammarRules(const TSLanguage* language)
      : traits_(ts_language_symbol_count(language)) {
    for (std::size_t symbol = 0; symbol < traits_.size(); ++symbol) {
      const char* name = ts_language_symbol_name(language, static_cast<TSSymbol>(symbol));
      traits_[symbol] = traits_of(name != nullptr ? std::string_view(name) : std::string_view());
    }
    for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
      fields_[i] = ts_language_field_id_for_name(language, kFieldNames[i].data(),
                                                 static_cast<uint32_t>(kFieldNames[i].size()));
    }
  }

  static const GrammarRules& of(const TSLanguage* language) {
    return detail::per_grammar<GrammarRules>(
        language, [&](std::string_view) { return GrammarRules(language); });
  }

  // The "ERROR" node's symbol is out of range; it has no part in the rules.
  const KindTraits& traits(TSNode node) const noexcept {
    TSSymbol symbol = ts_node_symbol(node);
    return symbol < traits_.size() ? traits_[symbol] : kNoTraits;
  }

  // The child under `field`, as tree-sitter's lookup by field name finds it.
  TSNode child(TSNode node, Field field) const noexcept {
    return ts_node_child_by_field_id(node, fields_[static_cast<std::size_t>(field)]);
  }

 private:
  static KindTraits traits_of(std::string_view kind) {
    KindTraits traits;
    for (std::size_t row = 0; row < kCallSiteRules.size(); ++row) {
      if (kCallSiteRules[row].kinds.contains(kind)) traits.call_site_rows |= 1u << row;
    }
    if (is_function_kind(kind)) {
      traits.role = Role::Function;
    } else if (kMacroDefinitionKinds.contains(kind)) {
      traits.role = Role::MacroDefinition;
    } else if (traits.call_site_rows != 0) {
      traits.role = Role::CallSite;
    } else if (kind == "declaration") {
      traits.role = Role::Declaration;
    } else if (kind == "assignment_expression") {
      traits.role = Role::Assignment;
    }
    for (const auto& [form_kind, form] : kCalledForms) {
      if (kind == form_kind) traits.called_form = form;
    }
    traits.call_suffix = kCallSuffixKinds.contains(kind);
    traits.function_definition = kind == "function_definition";
    traits.parenthesized_declarator = kind == "parenthesized_declarator";
    traits.function_declarator = kind == "function_declarator";
    traits.pointer_declarator = kind == "pointer_declarator";
    traits.init_declarator = kind == "init_declarator";
    traits.identifier = kind == "identifier";
    return traits;
  }

  static constexpr KindTraits kNoTraits{};
  std::vector<KindTraits> traits_;
  std::array<TSFieldId, kFieldNames.size()> fields_{};
};

using Text = std::optional<std::string_view>;

Text text_of(TSNode node, std::string_view source) {
  if (ts_node_is_null(node)) return std::nullopt;
  return node_text(node, source);
}

// A callee as its call site gives it: when `through_identifier`, a pointer
// alias of the caller may stand for it.
struct CallSite {
  std::string_view text;
  bool through_identifier = false;
};

std::string_view resolved(const CallSite& site, const PointerAliases& pointer_aliases) {
  if (!site.through_identifier || pointer_aliases.empty()) return site.text;
  auto alias = pointer_aliases.find(site.text);
  return alias != pointer_aliases.end() ? alias->second : site.text;
}

// What declarator_is_function_pointer asks of a declarator's subtree, read
// once per subtree for the whole walk. Declarations nest inside declarators
// (a lambda in an array size), and a search from each nested declarator would
// read the ones inside it again: the square of the nesting. Kept by node id:
// a node's id stands for its subtree, whose kinds are the same wherever the
// subtree stands.
class DeclaratorContents {
 public:
  DeclaratorContents(const GrammarRules& rules, TSNode any) : rules_(rules), cursor_(any) {}

  // True when the subtree of `declarator` holds both a "function_declarator"
  // and a "pointer_declarator", as declarator_is_function_pointer says.
  bool is_function_pointer(TSNode declarator) {
    Holds holds = of(declarator);
    return holds.function_declarator && holds.pointer_declarator;
  }

 private:
  struct Holds {
    bool function_declarator = false;
    bool pointer_declarator = false;
  };

  Holds own(TSNode node) const noexcept {
    const KindTraits& traits = rules_.traits(node);
    return {traits.function_declarator, traits.pointer_declarator};
  }

  // What the subtree of `root` holds, every subtree below it with children
  // kept as it is done.
  Holds of(TSNode root) {
    if (auto known = subtrees_.find(root.id); known != subtrees_.end()) return known->second;
    std::vector<std::pair<TSNode, Holds>> open;  // the walk's path, with what each holds so far
    Holds whole;
    walk_preorder(
        root, cursor_,
        [&](TSNode node, uint32_t depth) {
          if (depth > 0 && ts_node_child_count(node) > 0) {
            if (auto known = subtrees_.find(node.id); known != subtrees_.end()) {
              open.emplace_back(node, known->second);
              return Walk::Skip;
            }
          }
          open.emplace_back(node, own(node));
          return Walk::Descend;
        },
        [&](uint32_t) {
          auto [node, holds] = open.back();
          open.pop_back();
          if (ts_node_child_count(node) > 0) subtrees_[node.id] = holds;
          if (open.empty()) {
            whole = holds;
            return;
          }
          open.back().second.function_declarator |= holds.function_declarator;
          open.back().second.pointer_declarator |= holds.pointer_declarator;
        });
    return whole;
  }

  const GrammarRules& rules_;
  TreeCursor cursor_;
  std::unordered_map<const void*, Holds> subtrees_;
};

// Reads call sites, function-pointer settings and the child filter of the
// call walk off single nodes. `cursor` is scratch for child scans.
class NodeReader {
 public:
  NodeReader(const GrammarRules& rules, std::string_view source, TSNode any)
      : rules_(rules), source_(source), cursor_(any), declarators_(rules, any) {}

  const GrammarRules& rules() const noexcept { return rules_; }

  // The callee of a node of role CallSite, or none when its callee text is
  // absent.
  std::optional<CallSite> call_site(TSNode node, const KindTraits& traits) {
    TSNode function = rules_.child(node, Field::Function);
    for (std::size_t row = 0; row < kCallSiteRules.size(); ++row) {
      if ((traits.call_site_rows & (1u << row)) == 0) continue;
      const CallSiteRule& rule = kCallSiteRules[row];
      if (rule.condition == Condition::HasFunctionField && ts_node_is_null(function)) continue;
      if (rule.condition == Condition::LacksFunctionField && !ts_node_is_null(function)) continue;
      switch (rule.callee) {
        case CalleeFrom::FunctionChild:
          return called(function);
        case CalleeFrom::NameField:
          return site(text_of(rules_.child(node, Field::Name), source_));
        case CalleeFrom::TypeField:
          return site(text_of(rules_.child(node, Field::Type), source_));
        case CalleeFrom::FirstNamedChildBefore:
          return site(first_named_child_before_suffix(node));
      }
    }
    return std::nullopt;
  }

  // True for a "function_definition" whose whole declarator is
  // parenthesized: most often a statement the parser took for one (a macro
  // call followed by a block).
  bool has_parenthesized_declarator(TSNode node) {
    TSNode declarator = rules_.child(node, Field::Declarator);
    return !ts_node_is_null(declarator) && rules_.traits(declarator).parenthesized_declarator;
  }

  // Calls `set(variable, target)` for each function-pointer variable that a
  // "declaration" initialises with a function, in order.
  template <class Set>
  void pointer_initialisations(TSNode declaration, Set&& set) {
    cursor_.reset(declaration);
    TSTreeCursor* c = cursor_.get();
    if (!ts_tree_cursor_goto_first_child(c)) return;
    do {
      TSNode init = ts_tree_cursor_current_node(c);
      if (!rules_.traits(init).init_declarator) continue;
      TSNode declarator = rules_.child(init, Field::Declarator);
      // A declarator without children is a plain name, never a pointer to a
      // function: the common case costs no search.
      if (ts_node_is_null(declarator) || ts_node_child_count(declarator) == 0 ||
          !declarators_.is_function_pointer(declarator)) {
        continue;
      }
      Text variable = extract_innermost_identifier(declarator, source_);
      if (!variable) continue;
      TSNode value = rules_.child(init, Field::Value);
      if (ts_node_is_null(value)) continue;
      if (Text target = rhs_target_function_name(value, source_)) set(*variable, *target);
    } while (ts_tree_cursor_goto_next_sibling(c));
  }

  // The variable an "assignment_expression" assigns to, when it is a plain
  // identifier with a text, and the assigned value.
  std::optional<std::pair<std::string_view, TSNode>> assigned_variable(TSNode assignment) {
    TSNode left = rules_.child(assignment, Field::Left);
    TSNode right = rules_.child(assignment, Field::Right);
    if (ts_node_is_null(left) || ts_node_is_null(right) || !rules_.traits(left).identifier) {
      return std::nullopt;
    }
    Text variable = node_text(left, source_);
    if (!variable) return std::nullopt;
    return std::pair(*variable, right);
  }

 private:
  static std::optional<CallSite> site(Text text) {
    if (!text) return std::nullopt;
    return CallSite{*text};
  }

  std::optional<CallSite> called(TSNode function) {
    switch (rules_.traits(function).called_form) {
      case CalledForm::None:
        return std::nullopt;
      case CalledForm::Identifier:
        if (Text text = node_text(function, source_)) return CallSite{*text, true};
        return std::nullopt;
      case CalledForm::FieldOfAccess:
        return site(text_of(rules_.child(function, Field::FieldName), source_));
      case CalledForm::WholeText:
        return site(node_text(function, source_));
    }
    return std::nullopt;
  }

  Text first_named_child_before_suffix(TSNode call) {
    cursor_.reset(call);
    TSTreeCursor* c = cursor_.get();
    if (!ts_tree_cursor_goto_first_child(c)) return std::nullopt;
    do {
      TSNode child = ts_tree_cursor_current_node(c);
      if (ts_node_is_named(child) && !rules_.traits(child).call_suffix) {
        return node_text(child, source_);
      }
    } while (ts_tree_cursor_goto_next_sibling(c));
    return std::nullopt;
  }

  const GrammarRules& rules_;
  std::string_view source_;
  TreeCursor cursor_;
  DeclaratorContents declarators_;
};

// Whether the call walk of a caller whose subtree holds an error enters a
// function-like child. Around an error the parser's function-like nodes are
// unreliable, so they are left out, but for "function_definition" nodes that
// look like statements it mistook for definitions: a parenthesized
// declarator, or a keyword for a name.
bool walked_despite_error(const KindTraits& traits, bool parenthesized,
                          const std::optional<std::string_view>& name) {
  if (!traits.function_definition) return false;
  if (parenthesized) return true;
  return name && std::find(kMisparseKeywords.begin(), kMisparseKeywords.end(), *name) !=
                     kMisparseKeywords.end();
}

// The function-pointer settings of a walk in preorder: a declaration sets a
// variable's target, an assignment changes it where it is set. The settings
// in a caller's subtree are a range of the log, in the order its own alias
// walk applies them, so its aliases are read from the log when its edges are
// made. Applying each setting to every open caller instead would cost nested
// callers (member functions of local classes, say) the square of the nesting.
class PointerSettings {
 public:
  void declare(std::string_view variable, std::string_view target) {
    Positions& positions = add(variable, target);
    positions.declarations.push_back(targets_.size() - 1);
    last_declaration_ = targets_.size() - 1;
  }

  void assign(std::string_view variable, std::string_view target) { add(variable, target); }

  std::size_t size() const noexcept { return targets_.size(); }

  // True when a setting from `first` on declares a variable.
  bool declares_since(std::size_t first) const noexcept {
    return last_declaration_ && *last_declaration_ >= first;
  }

  // The target the settings [first, end) leave `variable` with, or none
  // when none of them declares it. Every setting of it from its first
  // declaration there on takes effect, so the last one in the range decides.
  std::optional<std::string_view> target(std::string_view variable, std::size_t first,
                                         std::size_t end) const {
    auto found = by_variable_.find(variable);
    if (found == by_variable_.end()) return std::nullopt;
    const Positions& positions = found->second;
    auto declared = std::lower_bound(positions.declarations.begin(),
                                     positions.declarations.end(), first);
    if (declared == positions.declarations.end() || *declared >= end) return std::nullopt;
    auto after = std::lower_bound(positions.all.begin(), positions.all.end(), end);
    return targets_[*(after - 1)];
  }

 private:
  struct Positions {
    std::vector<std::size_t> all;           // every setting of the variable
    std::vector<std::size_t> declarations;  // those made by declarations
  };

  Positions& add(std::string_view variable, std::string_view target) {
    Positions& positions = by_variable_[variable];
    positions.all.push_back(targets_.size());
    targets_.push_back(target);
    return positions;
  }

  std::vector<std::string_view> targets_;
  std::unordered_map<std::string_view, Positions> by_variable_;
  std::optional<std::size_t> last_declaration_;
};

// The whole extraction in one preorder walk of the tree. The defined names
// and the callers are collected as the walk meets them, as views into the
// source: a name can hold other functions (a computed key of an object, say),
// and only a name that may equal a callee is ever read. Every caller whose
// subtree the walk is in ("open") that the child filter has not shut out
// here receives the call sites that its own call walk would meet, in the same
// order; the function-pointer settings go to one log, of which each caller
// knows the range its subtree made. The edges are made at the end, when the
// defined names and every caller's aliases are complete.
class CallGraphWalk {
 public:
  CallGraphWalk(TSNode root, std::string_view source)
      : root_(root), reader_(GrammarRules::of(ts_node_language(root)), source, root),
        source_(source), source_text_(source) {}

  std::vector<CallEdge> edges() {
    TreeCursor cursor(root_);
    walk_preorder(
        root_, cursor,
        [this](TSNode node, uint32_t depth) { return visit(node, depth); },
        [this](uint32_t depth) { leave(depth); });
    std::size_t count = 0;
    std::unordered_set<std::size_t> callee_sizes;
    for (const Caller& caller : callers_) {
      count += caller.sites.size();
      for (const CallSite& site : caller.sites) {
        callee_sizes.insert(resolved(caller, site).size());
      }
    }
    // A name of a size no callee has cannot be a callee.
    std::unordered_set<std::string_view> defined;
    for (std::string_view name : names_) {
      if (callee_sizes.contains(name.size())) defined.insert(name);
    }
    std::vector<CallEdge> edges;
    edges.reserve(count);
    for (const Caller& caller : callers_) {
      for (const CallSite& site : caller.sites) {
        std::string_view callee = resolved(caller, site);
        edges.push_back({std::string(caller.name), std::string(callee), !defined.contains(callee)});
      }
    }
    return edges;
  }

 private:
  struct Caller {
    std::string_view name;
    bool has_error;
    std::vector<CallSite> sites;
    // Its subtree's function-pointer settings: [first_setting, end_setting).
    std::size_t first_setting;
    std::size_t end_setting;
  };

  // The callee of `site`, or the function a pointer alias of `caller` that
  // the site names stands for.
  std::string_view resolved(const Caller& caller, const CallSite& site) const {
    if (!site.through_identifier || caller.first_setting == caller.end_setting) return site.text;
    return pointer_settings_.target(site.text, caller.first_setting, caller.end_setting)
        .value_or(site.text);
  }

  struct OpenCaller {
    std::size_t caller;  // index in callers_
    uint32_t depth;
  };

  // A function-like node at `depth` shut the open callers with errors out of
  // its subtree; before it, errored_[unblocked_from..] took call sites.
  struct Block {
    uint32_t depth;
    std::size_t unblocked_from;
  };

  Walk visit(TSNode node, uint32_t depth) {
    const KindTraits& traits = reader_.rules().traits(node);
    std::span<const TSNode> ancestors = path_.enter(node, depth);
    switch (traits.role) {
      case Role::Other:
        break;
      case Role::Function:
        enter_function(node, ancestors, traits, depth);
        break;
      case Role::MacroDefinition:
        if (Text name = text_of(reader_.rules().child(node, Field::Name), source_)) {
          names_.push_back(*name);
        }
        break;
      case Role::CallSite:
        if (clean_.empty() && unblocked_from_ == errored_.size()) break;
        if (std::optional<CallSite> site = reader_.call_site(node, traits)) {
          for (std::size_t caller : clean_) callers_[caller].sites.push_back(*site);
          for (std::size_t i = unblocked_from_; i < errored_.size(); ++i) {
            callers_[errored_[i]].sites.push_back(*site);
          }
        }
        break;
      case Role::Declaration:
        if (open_.empty()) break;
        reader_.pointer_initialisations(node, [&](std::string_view variable,
                                                  std::string_view target) {
          pointer_settings_.declare(variable, target);
        });
        break;
      case Role::Assignment:
        // It changes only variables that a declaration in an open caller set.
        if (!open_.empty() &&
            pointer_settings_.declares_since(callers_[open_.front().caller].first_setting)) {
          reassign(node);
        }
        break;
    }
    return Walk::Descend;
  }

  void enter_function(TSNode node, std::span<const TSNode> ancestors, const KindTraits& traits,
                      uint32_t depth) {
    // Named from the ancestors the walk keeps: tree-sitter's own parent lookup
    // descends from the root, which would cost the square of the nesting.
    std::optional<std::string_view> name = function_name(
        node, FunctionPlace{ancestors, path_.named_position()}, source_text_, naming_memo_);
    const bool parenthesized =
        traits.function_definition && reader_.has_parenthesized_declarator(node);
    // The child filter of the enclosing callers' call walks: a caller's own
    // node is never filtered in its walk.
    if (unblocked_from_ < errored_.size() && !walked_despite_error(traits, parenthesized, name)) {
      blocks_.push_back({depth, unblocked_from_});
      unblocked_from_ = errored_.size();
    }
    if (!name) return;
    names_.push_back(*name);
    if (parenthesized) return;
    const bool has_error = ts_node_has_error(node);
    open_.push_back({callers_.size(), depth});
    (has_error ? errored_ : clean_).push_back(callers_.size());
    callers_.push_back({*name, has_error, {}, pointer_settings_.size(), 0});
  }

  void reassign(TSNode assignment) {
    auto assigned = reader_.assigned_variable(assignment);
    if (!assigned) return;
    Text target = rhs_target_function_name(assigned->second, source_);
    if (!target) return;
    pointer_settings_.assign(assigned->first, *target);
  }

  // The subtree of the node at `depth` is done. A caller is closed before the
  // callers its node shut out come back; the blocks made inside it have ended,
  // so the callers it shut out come before it in errored_.
  void leave(uint32_t depth) {
    if (!open_.empty() && open_.back().depth == depth) {
      Caller& caller = callers_[open_.back().caller];
      (caller.has_error ? errored_ : clean_).pop_back();
      caller.end_setting = pointer_settings_.size();
      open_.pop_back();
    }
    if (!blocks_.empty() && blocks_.back().depth == depth) {
      unblocked_from_ = blocks_.back().unblocked_from;
      blocks_.pop_back();
    }
  }

  TSNode root_;
  NodeReader reader_;
  std::string_view source_;
  SourceText source_text_;
  AncestorPath path_;  // from the root down to the current node
  NamingMemo naming_memo_;
  std::vector<std::string_view> names_;  // of the functions and macros, in preorder
  std::vector<Caller> callers_;  // in preorder
  // The callers whose subtree holds the current node, outermost first.
  std::vector<OpenCaller> open_;
  PointerSettings pointer_settings_;
  // The open callers that take the current node's call sites: those without
  // errors, whose call walk filters nothing, and those with errors that no
  // function-like node between them and the current node shuts out. A block
  // shuts out every open caller with errors that it finds taking sites, so
  // those still taking them are always the last ones opened:
  // errored_[unblocked_from_..]. A block costs one index, however many
  // callers it shuts out.
  std::vector<std::size_t> clean_;
  std::vector<std::size_t> errored_;  // the open callers with errors, outermost first
  std::size_t unblocked_from_ = 0;
  std::vector<Block> blocks_;  // outermost first
};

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
  NodeReader reader(GrammarRules::of(ts_node_language(caller)), source, caller);
  TreeCursor cursor(caller);
  walk_preorder(caller, cursor, [&](TSNode node, uint32_t) {
    switch (reader.rules().traits(node).role) {
      case Role::Declaration:
        reader.pointer_initialisations(node, [&](std::string_view variable,
                                                 std::string_view target) {
          aliases.insert_or_assign(variable, target);
        });
        break;
      case Role::Assignment:
        if (aliases.empty()) break;
        if (auto assigned = reader.assigned_variable(node)) {
          auto alias = aliases.find(assigned->first);
          if (alias == aliases.end()) break;
          if (Text target = rhs_target_function_name(assigned->second, source)) {
            alias->second = *target;
          }
        }
        break;
      default:
        break;
    }
    return Walk::Descend;
  });
  return aliases;
}

std::vector<std::string_view> collect_call_names(TSNode caller, std::string_view source,
                                                 const PointerAliases& pointer_aliases) {
  std::vector<std::string_view> callees;
  NodeReader reader(GrammarRules::of(ts_node_language(caller)), source, caller);
  const bool has_error = ts_node_has_error(caller);
  const SourceText source_text = SourceText::unread(source);
  AncestorPath path;
  NamingMemo naming_memo;
  TreeCursor cursor(caller);
  walk_preorder(caller, cursor, [&](TSNode node, uint32_t depth) {
    const KindTraits& traits = reader.rules().traits(node);
    std::span<const TSNode> ancestors = path.enter(node, depth);
    if (traits.role == Role::Function && depth > 0 && has_error) {
      const bool parenthesized =
          traits.function_definition && reader.has_parenthesized_declarator(node);
      std::optional<std::string_view> name;
      if (traits.function_definition && !parenthesized) {
        name = function_name(node, FunctionPlace{ancestors, path.named_position()}, source_text,
                             naming_memo);
      }
      if (!walked_despite_error(traits, parenthesized, name)) return Walk::Skip;
    }
    if (traits.role == Role::CallSite) {
      if (std::optional<CallSite> site = reader.call_site(node, traits)) {
        callees.push_back(resolved(*site, pointer_aliases));
      }
    }
    return Walk::Descend;
  });
  return callees;
}

std::vector<CallEdge> call_edges(TSNode root, std::string_view source) {
  return CallGraphWalk(root, source).edges();
}

}  // namespace tessik::calls
