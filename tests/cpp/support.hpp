// Shared helpers of the C++ unit tests.
#pragma once

#include <tree_sitter/api.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "py/parse.hpp"
#include "query/node.hpp"

namespace tessik::test {

// The tree's S-expression, as tree-sitter prints it (named nodes only).
inline std::string sexp(TSNode node) {
  char* text = ts_node_string(node);
  std::string out(text);
  std::free(text);
  return out;
}

// A source nested `depth` levels deep: open, middle, close repeated.
inline std::string nested(std::string_view prefix, std::string_view open, std::string_view middle,
                          std::string_view close, std::string_view suffix, std::size_t depth) {
  std::string out(prefix);
  out.reserve(prefix.size() + depth * (open.size() + close.size()) + middle.size() + suffix.size());
  for (std::size_t i = 0; i < depth; ++i) out += open;
  out += middle;
  for (std::size_t i = 0; i < depth; ++i) out += close;
  out += suffix;
  return out;
}

}  // namespace tessik::test
