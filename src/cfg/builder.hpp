// The control-flow graph of one function: basic blocks of statement byte
// ranges, labelled edges between them, and the builder that the construction
// (construct.hpp) drives. A graph holds ids and byte ranges only, never node
// handles or text, so it outlives the syntax tree it was built from.
#pragma once

#include <tree_sitter/api.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "query/names.hpp"

namespace tessik::cfg {

// A block's index in the block list: handed out from 0 in creation order.
using BlockId = std::uint64_t;

// (start, end) byte offsets into the UTF-8 source, end exclusive.
using ByteRange = std::pair<std::uint64_t, std::uint64_t>;

struct BasicBlock {
  BlockId id = 0;
  std::vector<ByteRange> statements;  // in append order
  ByteRange byte_range;               // (p, p) until the first statement arrives
  std::optional<ByteRange> condition_range;  // the condition deciding the block's branch edges
};

// Declared in this order: the value is the position.
enum class CfgEdge : std::uint8_t {
  Fallthrough,
  TrueBranch,
  FalseBranch,
  BackEdge,
  Return,
  Break,
  Continue,
};

inline constexpr std::array<std::string_view, 7> kEdgeLabels = {
    "fallthrough", "true_branch", "false_branch", "back_edge", "return", "break", "continue",
};

constexpr std::string_view edge_label(CfgEdge kind) noexcept {
  return kEdgeLabels[static_cast<std::size_t>(kind)];
}

// Two edges are the same edge only when all three fields are equal.
struct Edge {
  BlockId from = 0;
  BlockId to = 0;
  CfgEdge kind = CfgEdge::Fallthrough;

  friend bool operator==(const Edge&, const Edge&) = default;
};

struct FunctionCfg {
  std::vector<BasicBlock> blocks;  // in id order
  std::vector<Edge> edges;         // in creation order, no two the same
  BlockId entry = 0;
  std::vector<BlockId> exits;      // ascending, no duplicates
};

// The node kinds one language's graph rules look for; the languages differ
// in nothing else. The tables themselves are in construct.hpp.
struct CfgKinds {
  NameList if_kinds;
  NameList while_kinds;
  NameList for_kinds;
  NameList loop_kinds;      // unconditional loops
  NameList do_kinds;        // loops that test after the body
  NameList return_kinds;
  NameList break_kinds;
  NameList continue_kinds;
  NameList block_kinds;     // flattened into the enclosing sequence
  NameList wrapper_kinds;   // statements that stand for their first named child
  NameList else_kinds;      // an if's alternative that wraps the else branch
};

// One work item of the construction's walk; `tasks` is a stack of these.
// Node handles refer to the caller's tree and live only during the walk.
struct Visit {
  TSNode node;
};
struct AfterThen {
  BlockId cond_block;
  TSNode if_node;
};
struct AfterElse {
  BlockId then_end;
  TSNode if_node;
};
struct AfterWhile {
  BlockId header;
  BlockId exit;
};
struct AfterFor {
  BlockId header;
  BlockId exit;
  TSNode for_node;
};
struct AfterLoop {
  BlockId header;
  BlockId exit;
};
struct AfterDo {
  BlockId body_block;
  BlockId cond_block;
  BlockId exit;
  TSNode do_node;
};
using Task = std::variant<Visit, AfterThen, AfterElse, AfterWhile, AfterFor, AfterLoop, AfterDo>;

// Where break and continue go inside one loop.
struct LoopTargets {
  BlockId continue_target;
  BlockId break_target;
};

// The graph under construction. The construction reads and sets `current`,
// `loop_stack`, the terminated flags and the condition ranges directly; the
// lists themselves only ever grow, through the operations below.
class CfgBuilder {
 public:
  // The initial state: the entry block 0 at `entry_start`, current 0.
  CfgBuilder(const CfgKinds& kinds, std::uint64_t entry_start);

  // A new block at byte offset `p`; `current` is left as it is.
  BlockId new_block(std::uint64_t p);

  // Adds the edge unless the same (from, to, kind) is already there. A hash
  // set beside the ordered list keeps the test constant-time.
  void add_edge(BlockId from, BlockId to, CfgEdge kind);

  // Appends the node's byte range to the current block, terminated or not.
  void append_stmt(TSNode node);

  // Pushes a Visit of each named child of `node` (comments included), the
  // last first, so the first child is taken next.
  static void push_block_children(TSNode node, std::vector<Task>& tasks);

  // The finished graph. Its exits are the targets of the return edges and
  // the block current at the end of the walk, when no edge leaves it: that
  // is where control falls off the end of the body (after a trailing loop,
  // the loop's exit block).
  FunctionCfg finish() &&;

  BasicBlock& block(BlockId id) { return blocks_[id]; }
  const std::vector<BasicBlock>& blocks() const noexcept { return blocks_; }
  const std::vector<Edge>& edges() const noexcept { return edges_; }
  bool is_terminated(BlockId id) const { return terminated_[id]; }
  void mark_terminated(BlockId id) { terminated_[id] = true; }

  const CfgKinds& kinds;
  std::vector<LoopTargets> loop_stack;  // innermost last
  BlockId current = 0;

 private:
  struct EdgeHash {
    std::size_t operator()(const Edge& edge) const noexcept;
  };

  std::vector<BasicBlock> blocks_;
  std::vector<Edge> edges_;
  std::unordered_set<Edge, EdgeHash> edge_set_;  // the same edges as edges_
  std::vector<bool> terminated_;                 // one flag per block
};

}  // namespace tessik::cfg
