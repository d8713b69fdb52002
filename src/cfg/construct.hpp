// Builds the control-flow graph of one C, C++ or Rust function node. The walk
// decides by node kinds and field names alone; everything that differs
// between the languages is in the two kind tables below.
#pragma once

#include <tree_sitter/api.h>

#include <optional>
#include <string_view>

#include "cfg/builder.hpp"

namespace tessik::cfg {

inline constexpr CfgKinds RUST_KINDS{
    .if_kinds = {"if_expression"},
    .while_kinds = {"while_expression"},
    .for_kinds = {"for_expression"},
    .loop_kinds = {"loop_expression"},
    .do_kinds = {},
    .return_kinds = {"return_expression"},
    .break_kinds = {"break_expression"},
    .continue_kinds = {"continue_expression"},
    .block_kinds = {"block"},
    .wrapper_kinds = {"expression_statement"},
    .else_kinds = {"else_clause"},
};

inline constexpr CfgKinds C_KINDS{
    .if_kinds = {"if_statement"},
    .while_kinds = {"while_statement"},
    .for_kinds = {"for_statement"},
    .loop_kinds = {},
    .do_kinds = {"do_statement"},
    .return_kinds = {"return_statement"},
    .break_kinds = {"break_statement"},
    .continue_kinds = {"continue_statement"},
    .block_kinds = {"compound_statement"},
    .wrapper_kinds = {},
    .else_kinds = {"else_clause"},
};

// The kind table of a language key ("rust"; "c" and "cpp" share one), or
// null for a key without graph rules. Byte-for-byte, case-sensitive.
const CfgKinds* kinds_for_key(std::string_view language_key) noexcept;

// The graph of the function node's "body", or nothing when the key has no
// kind table or the node has no body. Reads no source text: blocks and
// conditions are byte ranges of the node's tree.
std::optional<FunctionCfg> build_function_cfg(TSNode node, std::string_view language_key);

}  // namespace tessik::cfg
