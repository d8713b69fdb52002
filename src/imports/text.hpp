// The two text functions of the import rules: a node's trimmed text and the
// removal of one enclosing pair of quotes or angle brackets.
#pragma once

#include <tree_sitter/api.h>

#include <string>
#include <string_view>

namespace tessik::imports {

// The node's text with Unicode White_Space removed at both ends, as a view
// into `source`; the empty text when the node's bytes are not valid UTF-8.
std::string_view node_text(TSNode node, std::string_view source) noexcept;

// An owned copy of `text` without one enclosing pair of "<" and ">", of
// apostrophes or of double quotes; any other text is copied unchanged.
std::string unquote(std::string_view text);

}  // namespace tessik::imports
