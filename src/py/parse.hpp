// The parse step shared by the tree analyses.
#pragma once

#include <string_view>

#include "query/stop.hpp"
#include "query/tree.hpp"

namespace tessik {

// The largest source the parser can address: it keeps byte offsets in 32 bits.
inline constexpr std::size_t kMaxSourceBytes = 0xFFFF'FFFFu;

// Parses the whole of `source` with a fresh parser for the grammar of
// `language_key`. Throws ValueError for an unknown key, a grammar of an
// unaccepted ABI version, a source of 4 GiB or more, or no tree. The parser
// asks `stop` every hundred or so of its operations; when it says stop, the
// parse is abandoned and Interrupted thrown.
Tree parse(std::string_view language_key, std::string_view source, const StopCheck& stop = {});

}  // namespace tessik
