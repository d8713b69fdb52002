// Small, allocation-free accessors for tree-sitter nodes.
#pragma once

#include <tree_sitter/api.h>

#include <cstring>
#include <optional>
#include <string_view>

#include "query/text.hpp"

namespace tessik {

// The node's kind: the grammar's symbol name, the token text for an
// anonymous node. The text is the grammar's and outlives every tree.
inline std::string_view node_kind(TSNode node) noexcept {
  if (ts_node_is_null(node)) return {};
  const char* kind = ts_node_type(node);
  return kind != nullptr ? std::string_view(kind) : std::string_view();
}

// The source bytes the node spans, clamped to the source.
inline std::string_view node_bytes(TSNode node, std::string_view source) noexcept {
  std::size_t start = ts_node_start_byte(node);
  std::size_t end = ts_node_end_byte(node);
  if (start > source.size()) start = source.size();
  if (end > source.size()) end = source.size();
  if (end < start) end = start;
  return source.substr(start, end - start);
}

// The node's text, or nothing when its bytes are not valid UTF-8.
inline std::optional<std::string_view> node_text(TSNode node, std::string_view source) noexcept {
  std::string_view bytes = node_bytes(node, source);
  if (!is_valid_utf8(bytes)) return std::nullopt;
  return bytes;
}

// A source whose UTF-8 validity is read once. In a valid source the text of a
// node is valid exactly when it starts and ends on character boundaries,
// which two byte reads tell: a walk that takes the text of nodes nested in
// each other (names that hold other functions) reads no node's bytes to
// validate them. Gives what node_text gives.
class SourceText {
 public:
  explicit SourceText(std::string_view bytes) noexcept
      : bytes_(bytes), known_valid_(is_valid_utf8(bytes)) {}

  // The same source without that read: each text is validated on its own,
  // for a lookup of a few nodes, where reading the whole source would cost
  // more than the nodes.
  static SourceText unread(std::string_view bytes) noexcept { return SourceText(bytes, false); }

  std::string_view bytes() const noexcept { return bytes_; }

  // node_text(node, bytes()).
  std::optional<std::string_view> text(TSNode node) const noexcept {
    std::string_view text = node_bytes(node, bytes_);
    if (known_valid_ ? on_boundaries(text) : is_valid_utf8(text)) return text;
    return std::nullopt;
  }

 private:
  SourceText(std::string_view bytes, bool known_valid) noexcept
      : bytes_(bytes), known_valid_(known_valid) {}

  static bool is_continuation(char byte) noexcept {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
  }

  // `text`, a slice of the valid bytes_, starts and ends on boundaries.
  bool on_boundaries(std::string_view text) const noexcept {
    if (text.empty()) return true;
    std::size_t end = static_cast<std::size_t>(text.data() - bytes_.data()) + text.size();
    return !is_continuation(text.front()) &&
           (end == bytes_.size() || !is_continuation(bytes_[end]));
  }

  std::string_view bytes_;
  bool known_valid_;
};

// The child under `field`, as tree-sitter's field lookup finds it.
inline TSNode child_by_field(TSNode node, std::string_view field) noexcept {
  return ts_node_child_by_field_name(node, field.data(), static_cast<uint32_t>(field.size()));
}

inline bool has_kind(TSNode node, std::string_view kind) noexcept {
  return node_kind(node) == kind;
}

}  // namespace tessik
