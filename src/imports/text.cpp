#include "imports/text.hpp"

#include "query/node.hpp"
#include "query/text.hpp"

namespace tessik::imports {

std::string_view node_text(TSNode node, std::string_view source) noexcept {
  std::string_view bytes = node_bytes(node, source);
  // An undecodable path still counts as an import: the rules append it as "".
  if (!is_valid_utf8(bytes)) return {};
  return trim_white_space(bytes);
}

std::string unquote(std::string_view text) {
  if (text.size() >= 2) {
    const char first = text.front();
    const char last = text.back();
    if ((first == '<' && last == '>') || (first == '\'' && last == '\'') ||
        (first == '"' && last == '"')) {
      return std::string(text.substr(1, text.size() - 2));
    }
  }
  return std::string(text);
}

}  // namespace tessik::imports
