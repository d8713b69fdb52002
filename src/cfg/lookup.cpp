/*
 * Finds a function's graph by name in one preorder walk. The AncestorPath and NamingMemo shared
 * across the walk let each function be named without tree-sitter's parent lookup. Matching nodes
 * are collected first, then tried in order.
 */
#include "cfg/lookup.hpp"

#include <span>
#include <string>
#include <vector>

#include "calls/naming.hpp"
#include "cfg/construct.hpp"
#include "query/node.hpp"
#include "query/search.hpp"

namespace tessik::cfg {

std::optional<FunctionCfg> first_function_cfg(TSNode root, std::string_view source,
                                              std::string_view language_key,
                                              std::string_view name) {
  const KindSet& function_kinds = calls::function_kinds(ts_node_language(root));
  std::vector<TSNode> candidates;
  TreeCursor cursor(root);
  AncestorPath path;
  calls::NamingMemo naming_memo;
  const SourceText source_text(source);
  // Returning Descend everywhere makes nested functions candidates too, each after the functions
  // enclosing it.
  walk_preorder(root, cursor, [&](TSNode node, uint32_t depth) {
    std::span<const TSNode> ancestors = path.enter(node, depth);
    if (function_kinds.contains(node)) {
      std::optional<std::string_view> found = calls::function_name(
          node, calls::FunctionPlace{ancestors, path.named_position()}, source_text, naming_memo);
      if (found && *found == name) candidates.push_back(node);
    }
    return Walk::Descend;
  });
  for (TSNode candidate : candidates) {
    // A candidate without a body yields none, and the next one is tried.
    if (std::optional<FunctionCfg> graph = build_function_cfg(candidate, language_key)) {
      return graph;
    }
  }
  return std::nullopt;
}

}  // namespace tessik::cfg
