// The import walk: offers every node of a tree to the import rules of a key.
#pragma once

#include <tree_sitter/api.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessik::imports {

// Offers `node` and every node below it, named and anonymous (tokens,
// comments, error and missing nodes included), to `extract` exactly once, in
// preorder, so `sources` receives the import sources in document order. The
// walk keeps an explicit stack: no nesting depth can exhaust the thread's.
void walk(TSNode node, std::string_view source, std::string_view language_key,
          std::vector<std::string>& sources);

}  // namespace tessik::imports
