// Structural fingerprints of function-like subtrees, for duplicate-code
// (Type-2 clone) detection: functions that differ only in the text of their
// identifiers and literals get equal hashes.
#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "query/stop.hpp"

namespace tessik::fingerprint {

struct Fingerprint {
  std::optional<std::string> name;
  std::string_view kind;  // the grammar's static text: outlives every tree
  std::uint64_t hash = 0;
  std::uint64_t node_count = 0;
  std::uint64_t start_byte = 0;
  std::uint64_t end_byte = 0;
  std::uint64_t start_line = 0;
  std::uint64_t end_line = 0;
};

// The fields under which a candidate's return type is looked for, in order.
inline constexpr std::string_view RETURN_TYPE_FIELDS[] = {"return_type", "result", "type"};

// The fingerprint of every function-like node under `root` (`root` included)
// whose subtree has at least `min_nodes` nodes, in preorder. `source` is the
// text the tree was parsed from. Its cost grows with the square of function
// nesting (every node feeds each enclosing candidate), so the walk asks
// `stop` every so many of those feeds and throws Interrupted when told to;
// it fails in no other way.
std::vector<Fingerprint> function_fingerprints(TSNode root, std::string_view source,
                                               std::uint64_t min_nodes,
                                               const StopCheck& stop = {});

// The fingerprint of `node`, or none when its subtree has fewer than
// `min_nodes` nodes.
std::optional<Fingerprint> fingerprint_node(TSNode node, std::string_view source,
                                            std::uint64_t min_nodes);

}  // namespace tessik::fingerprint
