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

namespace {

// The length of the white-space character that starts `text`, or 0 when it
// starts with anything else or with bytes that are not valid UTF-8.
std::size_t valid_white_space_prefix_length(std::string_view text) noexcept {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length > text.size() || !is_valid_utf8(text.substr(0, length))) return 0;
  return white_space_prefix_length(text);
}

}  // namespace

bool node_text_is(TSNode node, std::string_view source, std::string_view expected) noexcept {
  // Valid bytes that trim to `expected` are white space, `expected`, white
  // space; anything else trims to another text or is not valid.
  std::string_view bytes = node_bytes(node, source);
  while (std::size_t space = valid_white_space_prefix_length(bytes)) bytes.remove_prefix(space);
  if (!bytes.starts_with(expected)) return false;
  bytes.remove_prefix(expected.size());
  while (std::size_t space = valid_white_space_prefix_length(bytes)) bytes.remove_prefix(space);
  return bytes.empty();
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
