// The text functions of the import rules: a node's trimmed text, a test of it,
// and the removal of one enclosing pair of quotes or angle brackets.
#pragma once

#include <tree_sitter/api.h>

#include <string>
#include <string_view>

namespace tessik::imports {

// The node's text with Unicode White_Space removed at both ends, as a view
// into `source`; the empty text when the node's bytes are not valid UTF-8.
std::string_view node_text(TSNode node, std::string_view source) noexcept;

// True when node_text(node, source) == `expected`, which must be valid UTF-8,
// not empty, and neither start nor end with white space. It reads only the
// white space that precedes the expected text, the text itself and what
// follows up to the first character that is no white space: a guard tested
// on every call of a long chain would read each call's whole text otherwise,
// the square of the chain's length.
bool node_text_is(TSNode node, std::string_view source, std::string_view expected) noexcept;

// An owned copy of `text` without one enclosing pair of "<" and ">", of
// apostrophes or of double quotes; any other text is copied unchanged.
std::string unquote(std::string_view text);

}  // namespace tessik::imports
