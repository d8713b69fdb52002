// The parse step shared by the tree analyses.
#pragma once

#include <string_view>

#include "query/tree.hpp"

namespace tessik {

// The largest source the parser can address: it keeps byte offsets in 32 bits.
inline constexpr std::size_t kMaxSourceBytes = 0xFFFF'FFFFu;

// Parses the whole of `source` with a fresh parser for the grammar of
// `language_key`. Throws ValueError for an unknown key, a grammar of an
// unaccepted ABI version, a source of 4 GiB or more, or no tree.
Tree parse(std::string_view language_key, std::string_view source);

}  // namespace tessik
