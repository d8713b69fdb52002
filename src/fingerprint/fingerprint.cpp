#include "fingerprint/fingerprint.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "calls/naming.hpp"
#include "fingerprint/siphash.hpp"
#include "query/kinds.hpp"
#include "query/node.hpp"
#include "query/search.hpp"
#include "query/tree.hpp"

namespace tessik::fingerprint {

namespace {

// Closes each kind and the return-type text; never occurs in UTF-8.
constexpr std::uint8_t kTerminator = 0xFF;

// Pieces fed to candidate hashes between two questions to the stop check:
// some milliseconds of work, so a stop comes soon and costs nothing to ask.
constexpr std::uint64_t kFeedsPerStopCheck = std::uint64_t{1} << 16;

// The text of the candidate's own first return-type field that holds valid
// UTF-8, then the terminator; nothing when there is none.
void feed_return_type(SipHash& hash, TSNode candidate, std::string_view source) {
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

std::optional<std::string> owned(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  return std::string(*text);
}

// `place` is where the walk met `candidate`.
Fingerprint record_of(TSNode candidate, const calls::FunctionPlace& place,
                      calls::NamingMemo& naming_memo, std::string_view kind, const SipHash& hash,
                      std::uint64_t count, const SourceText& source) {
  TSPoint start = ts_node_start_point(candidate);
  TSPoint end = ts_node_end_point(candidate);
  return Fingerprint{
      .name = owned(calls::function_name(candidate, place, source, naming_memo)),
      .kind = kind,
      .hash = hash.finish(),
      .node_count = count,
      .start_byte = ts_node_start_byte(candidate),
      .end_byte = ts_node_end_byte(candidate),
      .start_line = std::uint64_t{start.row} + 1,
      .end_line = std::uint64_t{end.row} + 1,
  };
}

// One node's piece of the structure stream: its kind, the terminator and its
// child count as 8 bytes, least significant first. Built once per node and
// fed to the hash of every candidate whose subtree holds the node.
class StreamPiece {
 public:
  std::string_view of(std::string_view kind, std::uint64_t child_count) {
    std::size_t size = kind.size() + 9;
    if (size > bytes_.size()) bytes_.resize(size);  // only for a kind longer than any so far
    char* out = bytes_.data();
    std::memcpy(out, kind.data(), kind.size());
    out[kind.size()] = static_cast<char>(kTerminator);
    for (int i = 0; i < 8; ++i) out[kind.size() + 1 + i] = static_cast<char>(child_count >> (8 * i));
    return {out, size};
  }

 private:
  std::string bytes_ = std::string(64, '\0');
};

}  // namespace

std::vector<Fingerprint> function_fingerprints(TSNode root, std::string_view source,
                                               std::uint64_t min_nodes, const StopCheck& stop) {
  const TSLanguage* language = ts_node_language(root);
  const KindSet& functions = calls::function_kinds(language);
  const KindNames& kinds = kind_names(language);

  // The candidates whose subtree the walk is in, outermost first. Each node's
  // piece goes to all of them as the walk meets the node: one walk hashes
  // every candidate, nested ones included, each with a state of its own.
  struct Open {
    TSNode node;
    // Its grandparent and parent (as many as there are): naming reads no
    // further up, and tree-sitter's own parent lookup would descend from the
    // root again, at a cost that grows with the depth.
    std::array<TSNode, 2> above;
    std::size_t above_count;
    std::optional<std::uint32_t> named_position;  // among its parent's named children
    std::string_view kind;
    std::uint32_t depth;
    std::uint64_t first;  // preorder number of the candidate itself
    std::size_t slot;     // its place among the candidates, in preorder
    SipHash hash;
  };
  std::vector<Open> open;
  std::vector<std::optional<Fingerprint>> slots;
  std::uint64_t visited = 0;
  std::uint64_t feeds_before_check = kFeedsPerStopCheck;
  StreamPiece piece;
  AncestorPath path;
  calls::NamingMemo naming_memo;
  const SourceText source_text(source);
  TreeCursor cursor(root);

  walk_preorder(
      root, cursor,
      [&](TSNode node, std::uint32_t depth) {
        std::span<const TSNode> ancestors = path.enter(node, depth);
        TSSymbol symbol = ts_node_symbol(node);
        std::string_view kind = kinds.of(node, symbol);
        if (functions.contains(symbol)) {
          std::span<const TSNode> near = ancestors.last(std::min<std::size_t>(2, ancestors.size()));
          Open candidate{node,  {},      near.size(), path.named_position(), kind, depth,
                         visited, slots.size(), SipHash(kSipHash13)};
          std::copy(near.begin(), near.end(), candidate.above.begin());
          open.push_back(candidate);
          slots.emplace_back();
        }
        if (!open.empty()) {
          std::string_view bytes = piece.of(kind, ts_node_child_count(node));
          for (Open& candidate : open) candidate.hash.update(bytes);
          if (feeds_before_check > open.size()) {
            feeds_before_check -= open.size();
          } else {
            feeds_before_check = kFeedsPerStopCheck;
            if (stop()) throw Interrupted{};
          }
        }
        ++visited;
        return Walk::Descend;
      },
      [&](std::uint32_t depth) {
        // The node at `depth` is done; if it is a candidate, so is its stream.
        if (open.empty() || open.back().depth != depth) return;
        Open& done = open.back();
        std::uint64_t count = visited - done.first;
        if (count >= min_nodes) {
          feed_return_type(done.hash, done.node, source);
          calls::FunctionPlace place{std::span<const TSNode>(done.above.data(), done.above_count),
                                     done.named_position};
          slots[done.slot] =
              record_of(done.node, place, naming_memo, done.kind, done.hash, count, source_text);
        }
        open.pop_back();
      });

  std::vector<Fingerprint> records;
  records.reserve(slots.size());
  for (std::optional<Fingerprint>& slot : slots) {
    if (slot) records.push_back(std::move(*slot));
  }
  return records;
}

std::optional<Fingerprint> fingerprint_node(TSNode node, std::string_view source,
                                            std::uint64_t min_nodes) {
  SipHash hash(kSipHash13);
  std::uint64_t count = 0;
  StreamPiece piece;
  TreeCursor cursor(node);
  walk_preorder(node, cursor, [&](TSNode current, std::uint32_t) {
    hash.update(piece.of(node_kind(current), ts_node_child_count(current)));
    ++count;
    return Walk::Descend;
  });
  if (count < min_nodes) return std::nullopt;
  feed_return_type(hash, node, source);
  calls::NamingMemo naming_memo;
  return record_of(node, {}, naming_memo, node_kind(node), hash, count,
                   SourceText::unread(source));
}

}  // namespace tessik::fingerprint
