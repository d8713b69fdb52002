#include "fingerprint/fingerprint.hpp"

#include <span>

#include "calls/naming.hpp"
#include "fingerprint/siphash.hpp"
#include "query/node.hpp"
#include "query/search.hpp"
#include "query/tree.hpp"

namespace tessik::fingerprint {

namespace {

// Closes each kind and the return-type text; never occurs in UTF-8.
constexpr std::uint8_t kTerminator = 0xFF;

// Hashes candidate after candidate with one cursor and one stack, so a walk
// allocates nothing per node once the stack has grown to the tree's width.
class SubtreeHasher {
 public:
  explicit SubtreeHasher(TSNode any) : cursor_(any) {}

  // `ancestors` are those of `candidate` that the caller's walk knows, for
  // its name.
  std::optional<Fingerprint> fingerprint(TSNode candidate, std::span<const TSNode> ancestors,
                                         std::string_view source, std::uint64_t min_nodes) {
    SipHash hash(kSipHash13);
    std::uint64_t count = 0;
    stack_.clear();
    stack_.push_back(candidate);
    // The structure stream, fed as the walk meets each node in preorder.
    while (!stack_.empty()) {
      TSNode node = stack_.back();
      stack_.pop_back();
      hash.update(node_kind(node));
      hash.update_byte(kTerminator);
      hash.update_u64_le(ts_node_child_count(node));
      push_children_reversed(node, stack_, cursor_);
      ++count;
    }
    if (count < min_nodes) return std::nullopt;
    feed_return_type(hash, candidate, source);

    TSPoint start = ts_node_start_point(candidate);
    TSPoint end = ts_node_end_point(candidate);
    return Fingerprint{
        .name = calls::get_function_name(candidate, ancestors, source),
        .kind = node_kind(candidate),
        .hash = hash.finish(),
        .node_count = count,
        .start_byte = ts_node_start_byte(candidate),
        .end_byte = ts_node_end_byte(candidate),
        .start_line = std::uint64_t{start.row} + 1,
        .end_line = std::uint64_t{end.row} + 1,
    };
  }

 private:
  // The text of the candidate's own first return-type field that holds
  // valid UTF-8, then the terminator; nothing when there is none.
  static void feed_return_type(SipHash& hash, TSNode candidate, std::string_view source) {
    for (std::string_view field : RETURN_TYPE_FIELDS) {
      TSNode child = child_by_field(candidate, field);
      if (ts_node_is_null(child)) continue;
      std::optional<std::string_view> text = node_text(child, source);
      if (!text) continue;
      hash.update(*text);
      hash.update_byte(kTerminator);
      return;
    }
  }

  TreeCursor cursor_;
  std::vector<TSNode> stack_;
};

}  // namespace

std::vector<Fingerprint> function_fingerprints(TSNode root, std::string_view source,
                                               std::uint64_t min_nodes) {
  std::vector<Fingerprint> records;
  SubtreeHasher hasher(root);
  TreeCursor cursor(root);
  AncestorPath path;
  walk_preorder(root, cursor, [&](TSNode node, uint32_t depth) {
    std::span<const TSNode> ancestors = path.enter(node, depth);
    if (!calls::is_function_kind(node_kind(node))) return Walk::Descend;
    if (std::optional<Fingerprint> record = hasher.fingerprint(node, ancestors, source, min_nodes)) {
      records.push_back(std::move(*record));
    }
    return Walk::Descend;
  });
  return records;
}

std::optional<Fingerprint> fingerprint_node(TSNode node, std::string_view source,
                                            std::uint64_t min_nodes) {
  return SubtreeHasher(node).fingerprint(node, {}, source, min_nodes);
}

}  // namespace tessik::fingerprint
