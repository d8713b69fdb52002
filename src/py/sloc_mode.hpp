// The comment syntax of a language key, for the comment-directive scanners.
#pragma once

#include <string_view>

#include "registry/languages.hpp"

namespace tessik {

// The `SlocMode` of the table row whose key equals `language_key` exactly;
// throws ValueError "unknown language key: ..." when no row has it ("tsx"
// included: it has a grammar but no row).
SlocMode sloc_mode_for_key(std::string_view language_key);

}  // namespace tessik
