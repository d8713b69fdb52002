/*
 * Tests the control-flow-graph builder and the function-level entry point. They cover how block
 * ids and ranges are handed out, how statement ranges grow, how duplicate edges are dropped, how
 * finish picks exit blocks, the order in which block children are pushed as tasks, and which
 * grammar keys select a kind table. Most tests build graphs by hand through builder_with and set
 * current directly, so the builder's bookkeeping is checked apart from any walk over a parsed
 * tree. The static asserts run at compile time, so the kind sets and edge_label must stay usable
 * in constant expressions or the build fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfg/construct.hpp"
#include "query/search.hpp"
#include "support.hpp"

namespace tessik::cfg {
namespace {

static_assert(C_KINDS.if_kinds.contains("if_statement"));
static_assert(!C_KINDS.if_kinds.contains("if_expression"));
static_assert(!C_KINDS.loop_kinds.contains(""));  // an empty list holds nothing
static_assert(RUST_KINDS.wrapper_kinds.contains("expression_statement"));
static_assert(edge_label(CfgEdge::Fallthrough) == "fallthrough");
static_assert(edge_label(CfgEdge::Continue) == "continue");

using Edges = std::vector<Edge>;
using Ids = std::vector<BlockId>;

// The named statements of the body of the first function in a C source.
std::vector<TSNode> statements_of(const Tree& tree) {
  // Takes the root's first named child as the function and its "body" field as the block; braces
  // are unnamed, so only statements and other named nodes are collected.
  TSNode function = ts_node_named_child(tree.root(), 0);
  TSNode body = child_by_field(function, "body");
  std::vector<TSNode> out;
  for (uint32_t i = 0; i < ts_node_named_child_count(body); ++i) {
    out.push_back(ts_node_named_child(body, i));
  }
  return out;
}

// A builder with `count` blocks (block 0 included) at offsets 0, 1, 2, ...
CfgBuilder builder_with(std::size_t count) {
  // The constructor makes block 0 at offset 0, so the loop starts at 1 and block i gets offset i;
  // builder_with(3) gives blocks 0, 1 and 2 at offsets 0, 1 and 2.
  CfgBuilder builder(C_KINDS, 0);
  for (std::size_t i = 1; i < count; ++i) builder.new_block(i);
  return builder;
}

TEST(CfgBuilder, NewBlockHandsOutIdsInOrderAndLeavesCurrent) {
  // The constructor's offset 7 becomes block 0's empty range {7, 7}; new_block returns the next id
  // but leaves current at 0.
  CfgBuilder builder(C_KINDS, 7);
  EXPECT_EQ(builder.current, 0u);
  EXPECT_EQ(builder.new_block(10), 1u);
  EXPECT_EQ(builder.new_block(3), 2u);
  EXPECT_EQ(builder.current, 0u);
  ASSERT_EQ(builder.blocks().size(), 3u);
  for (BlockId id = 0; id < 3; ++id) {
    const BasicBlock& block = builder.blocks()[id];
    EXPECT_EQ(block.id, id);
    EXPECT_TRUE(block.statements.empty());
    EXPECT_FALSE(block.condition_range);
    EXPECT_FALSE(builder.is_terminated(id));
  }
  // A new block's range starts empty at its own offset, whatever order offsets come in: block 2 at
  // 3 follows block 1 at 10.
  EXPECT_EQ(builder.blocks()[0].byte_range, (ByteRange{7, 7}));
  EXPECT_EQ(builder.blocks()[2].byte_range, (ByteRange{3, 3}));
}

TEST(CfgBuilder, AppendStmtSetsStartOnceAndEndEveryTime) {
  // In this source a(); spans bytes 11 to 15 and bb(); 16 to 21, end exclusive, which the expected
  // ranges below rely on.
  std::string source = "void f() { a(); bb(); }";
  Tree tree = parse("c", source);
  std::vector<TSNode> statements = statements_of(tree);
  ASSERT_EQ(statements.size(), 2u);
  CfgBuilder builder(C_KINDS, 9);
  builder.mark_terminated(0);  // a terminated block still takes statements
  builder.append_stmt(statements[1]);
  builder.append_stmt(statements[0]);
  const BasicBlock& block = builder.blocks()[0];
  // Statements keep append order; the start comes from the first append (16) and the end from the
  // last (15).
  EXPECT_EQ(block.statements, (std::vector<ByteRange>{{16, 21}, {11, 15}}));
  // Appended out of source order: the range ends before it starts.
  EXPECT_EQ(block.byte_range, (ByteRange{16, 15}));
}

TEST(CfgBuilder, AddEdgeKeepsEachEdgeOnceInCreationOrder) {
  CfgBuilder builder = builder_with(3);
  builder.add_edge(1, 2, CfgEdge::Fallthrough);
  builder.add_edge(1, 2, CfgEdge::Fallthrough);
  // The identical second call adds nothing, so one edge remains.
  EXPECT_EQ(builder.edges(), (Edges{{1, 2, CfgEdge::Fallthrough}}));

  builder.add_edge(1, 2, CfgEdge::BackEdge);  // differs in kind alone: a second edge
  builder.add_edge(0, 1, CfgEdge::TrueBranch);
  // Repeats of both kinds are dropped again, while 2 to 1 is a new direction and is kept; the list
  // keeps first-insertion order.
  builder.add_edge(1, 2, CfgEdge::Fallthrough);
  builder.add_edge(1, 2, CfgEdge::BackEdge);
  builder.add_edge(2, 1, CfgEdge::BackEdge);
  EXPECT_EQ(builder.edges(), (Edges{{1, 2, CfgEdge::Fallthrough},
                                    {1, 2, CfgEdge::BackEdge},
                                    {0, 1, CfgEdge::TrueBranch},
                                    {2, 1, CfgEdge::BackEdge}}));
}

TEST(CfgBuilder, AddEdgeStaysExactOverManyEdges) {
  // The second round repeats every edge, so exactly 2·(count−1) edges must survive out of
  // 4·(count−1) calls.
  constexpr BlockId count = 50'000;
  CfgBuilder builder = builder_with(count);
  for (int round = 0; round < 2; ++round) {
    for (BlockId id = 1; id < count; ++id) {
      builder.add_edge(id - 1, id, CfgEdge::Fallthrough);
      builder.add_edge(id, id - 1, CfgEdge::BackEdge);
    }
  }
  ASSERT_EQ(builder.edges().size(), 2 * (count - 1));
  // Each id adds a forward and a back edge, so index 2 is the forward edge of id 2, (1, 2); the
  // last is id count−1's back edge from the first round.
  EXPECT_EQ(builder.edges()[2], (Edge{1, 2, CfgEdge::Fallthrough}));
  EXPECT_EQ(builder.edges().back(), (Edge{count - 1, count - 2, CfgEdge::BackEdge}));
}

// One hand-built graph: how many blocks, the edges to add, which block is left current, and the
// exits finish should report.
struct ExitsCase {
  const char* what;
  std::size_t blocks;
  Edges edges;
  BlockId current;
  Ids exits;
};

TEST(CfgBuilder, FinishExitsAreReturnTargetsAndTheCurrentBlockWhenNothingLeavesIt) {
  const ExitsCase cases[] = {
      {"one block, no edges", 1, {}, 0, {0}},
      {"a return into block 1", 2, {{0, 1, CfgEdge::Return}}, 0, {1}},
      {"two returns into one block", 3, {{0, 2, CfgEdge::Return}, {1, 2, CfgEdge::Return}}, 1, {2}},
      {"current is a return target too", 4, {{0, 3, CfgEdge::Return}, {1, 2, CfgEdge::Return}}, 3,
       {2, 3}},
      {"an edge leaves the current block", 2, {{0, 1, CfgEdge::Fallthrough}}, 0, {}},
      {"a back edge leaves the current block", 2, {{1, 1, CfgEdge::BackEdge}}, 1, {}},
      // After a trailing while loop: its exit block 2 is current; the body
      // block 3, made last, loops back to the header.
      {"the exit of a trailing loop",
       4,
       {{0, 1, CfgEdge::Fallthrough}, {1, 2, CfgEdge::FalseBranch}, {1, 3, CfgEdge::TrueBranch},
        {3, 1, CfgEdge::BackEdge}},
       2,
       {2}},
      {"blocks made after the current one are not exits", 3, {}, 1, {1}},
  };
  // Exits are the Return targets, each once and in ascending order, plus the current block when no
  // edge leaves it; in the fourth case returns go into 3 and 2 and current 3 has no outgoing edge,
  // so the exits are {2, 3}.
  for (const ExitsCase& c : cases) {
    CfgBuilder builder = builder_with(c.blocks);
    for (const Edge& edge : c.edges) builder.add_edge(edge.from, edge.to, edge.kind);
    builder.current = c.current;
    // finish consumes the builder as an rvalue; in every case entry is 0 and the blocks and edges
    // pass through unchanged.
    FunctionCfg graph = std::move(builder).finish();
    EXPECT_EQ(graph.exits, c.exits) << c.what;
    EXPECT_EQ(graph.entry, 0u) << c.what;
    EXPECT_EQ(graph.blocks.size(), c.blocks) << c.what;
    EXPECT_EQ(graph.edges, c.edges) << c.what;
  }
}

TEST(CfgBuilder, PushBlockChildrenPushesNamedChildrenLastFirst) {
  // The comment is a named node, so it is pushed too; b() inside the nested block is not, as only
  // direct children are pushed.
  std::string source = "void f() { /* c */ a(); { b(); } }";
  Tree tree = parse("c", source);
  TSNode body = child_by_field(ts_node_named_child(tree.root(), 0), "body");
  // The existing Visit stays at the front: children are appended after it. Pushed last-first, they
  // pop in source order.
  std::vector<Task> tasks{Visit{tree.root()}};
  CfgBuilder::push_block_children(body, tasks);
  std::vector<std::string> kinds;
  // std::get throws if a pushed task is not a Visit, so the test also checks that the task type.
  for (const Task& task : tasks) kinds.emplace_back(node_kind(std::get<Visit>(task).node));
  EXPECT_EQ(kinds, (std::vector<std::string>{"translation_unit", "compound_statement",
                                             "expression_statement", "comment"}));
}

TEST(BuildFunctionCfg, KindTablesByExactKey) {
  // "c" and "cpp" share one table.
  EXPECT_EQ(kinds_for_key("c"), &C_KINDS);
  EXPECT_EQ(kinds_for_key("cpp"), &C_KINDS);
  EXPECT_EQ(kinds_for_key("rust"), &RUST_KINDS);
  // Lookup is exact: other case, other grammars, the empty key and a trailing space all give
  // nullptr.
  for (const char* key : {"C", "Rust", "CPP", "tsx", "python", "", "c "}) {
    EXPECT_EQ(kinds_for_key(key), nullptr) << key;
  }
}

TEST(BuildFunctionCfg, NothingWithoutATableOrABody) {
  std::string source = "struct S { void f() = delete; void g() { x(); } };";
  Tree tree = parse("cpp", source);
  // Both the deleted f and g are function_definition nodes, found in source order.
  std::vector<TSNode> functions = find_descendants(
      tree.root(), [](TSNode node) { return node_kind(node) == "function_definition"; });
  ASSERT_EQ(functions.size(), 2u);
  EXPECT_FALSE(build_function_cfg(functions[0], "cpp"));  // no "body" field
  EXPECT_TRUE(build_function_cfg(functions[1], "cpp"));
  EXPECT_TRUE(build_function_cfg(functions[1], "c"));   // the tree's key is not checked
  // The key alone chooses the table, so a key without one gives no graph even for a function with
  // a body.
  EXPECT_FALSE(build_function_cfg(functions[1], "Cpp"));
  EXPECT_FALSE(build_function_cfg(functions[1], "tsx"));
}

}  // namespace
}  // namespace tessik::cfg
