// Finding the function whose graph the caller asks for by name.
#pragma once

#include <tree_sitter/api.h>

#include <optional>
#include <string_view>

#include "cfg/builder.hpp"

namespace tessik::cfg {

// The graph of the first function-like node named `name` (exact bytes) that
// yields one: candidates in preorder, the whole tree searched before any
// graph is built; none when the key has no graph rules or no candidate has a
// body.
std::optional<FunctionCfg> first_function_cfg(TSNode root, std::string_view source,
                                              std::string_view language_key,
                                              std::string_view name);

}  // namespace tessik::cfg
