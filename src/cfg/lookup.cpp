#include "cfg/lookup.hpp"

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
  std::vector<TSNode> candidates = find_descendants(root, [&](TSNode node) {
    if (!function_kinds.contains(node)) return false;
    std::optional<std::string> found = calls::get_function_name(node, source);
    return found && *found == name;
  });
  for (TSNode candidate : candidates) {
    if (std::optional<FunctionCfg> graph = build_function_cfg(candidate, language_key)) {
      return graph;
    }
  }
  return std::nullopt;
}

}  // namespace tessik::cfg
