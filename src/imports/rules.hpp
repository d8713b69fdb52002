// The import rules: which nodes of each language are import, use, include or
// require constructs, and which source strings each one names.
#pragma once

#include <tree_sitter/api.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessik::imports {

// Applies the rules of `language_key` to `node` alone and appends the
// sources it names, in the order its rule gives; a node that no rule of the
// key matches, or whose field or child is missing, appends nothing. Keys,
// kinds and field names are compared as exact byte strings. `source` is the
// text the node's tree was parsed from. Never fails.
void extract(TSNode node, std::string_view source, std::string_view language_key,
             std::vector<std::string>& sources);

// True when some row of `language_key` matches nodes of `kind`: a node of
// any other kind appends nothing, whatever the rest of the node.
bool is_rule_kind(std::string_view language_key, std::string_view kind) noexcept;

// The rows of four languages as their own entry points: each applies that
// language's row to `node`, as `extract` does for the key.
void extract_ada(TSNode node, std::string_view source, std::vector<std::string>& sources);
void extract_kotlin(TSNode node, std::string_view source, std::vector<std::string>& sources);
void extract_swift(TSNode node, std::string_view source, std::vector<std::string>& sources);
void extract_scala(TSNode node, std::string_view source, std::vector<std::string>& sources);

}  // namespace tessik::imports
