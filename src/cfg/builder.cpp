/*
 * Implements the builder's operations: each new block gets the next id and a terminated flag at
 * the same index, edges are kept once each in creation order through a hash set beside the list,
 * and finish turns the final state into a graph by collecting the exit blocks.
 */
#include "cfg/builder.hpp"

#include <algorithm>

#include "query/tree.hpp"

namespace tessik::cfg {

std::size_t CfgBuilder::EdgeHash::operator()(const Edge& edge) const noexcept {
  // Block ids stay far below 2^32 in practice; mixing keeps the set spread
  // however large they get.
  std::uint64_t h = edge.from * 0x9E3779B97F4A7C15ull;
  // Each field is folded in with shifts of the running value, so swapping from and to gives a
  // different hash.
  h ^= edge.to + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= static_cast<std::uint64_t>(edge.kind) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
  return static_cast<std::size_t>(h);
}

CfgBuilder::CfgBuilder(const CfgKinds& kinds_table, std::uint64_t entry_start)
    : kinds(kinds_table) {
  current = new_block(entry_start);
}

BlockId CfgBuilder::new_block(std::uint64_t p) {
  BlockId id = blocks_.size();
  // The id equals the block's index in blocks_, which block() and is_terminated rely on.
  blocks_.push_back({id, {}, {p, p}, std::nullopt});
  terminated_.push_back(false);
  return id;
}

void CfgBuilder::add_edge(BlockId from, BlockId to, CfgEdge kind) {
  Edge edge{from, to, kind};
  // insert reports true only for an edge not seen before, so edges_ keeps first-creation order
  // without duplicates.
  if (edge_set_.insert(edge).second) edges_.push_back(edge);
}

void CfgBuilder::append_stmt(TSNode node) {
  BasicBlock& target = blocks_[current];
  std::uint64_t start = ts_node_start_byte(node);
  std::uint64_t end = ts_node_end_byte(node);
  // The first statement replaces the placeholder start; later ones only extend the end: a block
  // made at 10 that gets [12,20) then [25,30) spans (12,30).
  if (target.statements.empty()) target.byte_range.first = start;
  target.byte_range.second = end;
  target.statements.emplace_back(start, end);
}

void CfgBuilder::push_block_children(TSNode node, std::vector<Task>& tasks) {
  uint32_t count = ts_node_child_count(node);
  if (count == 0) return;
  std::size_t first = tasks.size();
  TreeCursor cursor(node);
  TSTreeCursor* c = cursor.get();
  if (ts_tree_cursor_goto_first_child(c)) {
    uint32_t taken = 0;
    do {
      TSNode child = ts_tree_cursor_current_node(c);
      if (ts_node_is_named(child)) tasks.emplace_back(Visit{child});
    } while (++taken < count && ts_tree_cursor_goto_next_sibling(c));
  }
  // Children pushed a, b, c become c, b, a, so popping from the back takes a first.
  std::reverse(tasks.begin() + static_cast<std::ptrdiff_t>(first), tasks.end());
}

FunctionCfg CfgBuilder::finish() && {
  std::vector<BlockId> exits;
  for (const Edge& edge : edges_) {
    if (edge.kind == CfgEdge::Return) exits.push_back(edge.to);
  }
  BlockId fall_off = current;
  bool left = std::any_of(edges_.begin(), edges_.end(),
                          [fall_off](const Edge& edge) { return edge.from == fall_off; });
  // A current block with an outgoing edge (a loop header reached by a back edge, say) is not a
  // fall-off exit.
  if (!left) exits.push_back(fall_off);  // a duplicate goes with the others below
  std::sort(exits.begin(), exits.end());
  exits.erase(std::unique(exits.begin(), exits.end()), exits.end());
  edge_set_.clear();
  terminated_.clear();
  loop_stack.clear();
  return {std::move(blocks_), std::move(edges_), 0, std::move(exits)};
}

}  // namespace tessik::cfg
