#include "cfg/construct.hpp"

#include <utility>

#include "query/node.hpp"

namespace tessik::cfg {

namespace {

struct KeyKinds {
  std::string_view key;
  const CfgKinds* kinds;
};

constexpr KeyKinds kKindsByKey[] = {
    {"rust", &RUST_KINDS},
    {"c", &C_KINDS},
    {"cpp", &C_KINDS},
};

bool present(TSNode node) noexcept { return !ts_node_is_null(node); }
std::uint64_t start_of(TSNode node) noexcept { return ts_node_start_byte(node); }
std::uint64_t end_of(TSNode node) noexcept { return ts_node_end_byte(node); }
ByteRange range_of(TSNode node) noexcept { return {start_of(node), end_of(node)}; }

// The state of one walk: the graph so far and the pending work.
struct Walk {
  CfgBuilder builder;
  std::vector<Task> tasks;
};

void push_field(Walk& walk, TSNode node, std::string_view field) {
  TSNode child = child_by_field(node, field);
  if (present(child)) walk.tasks.emplace_back(Visit{child});
}

void set_condition(CfgBuilder& builder, BlockId block, TSNode node) {
  TSNode condition = child_by_field(node, "condition");
  if (present(condition)) builder.block(block).condition_range = range_of(condition);
}

// Control leaves a block that ended in return, break or continue only by
// that jump, so no fallthrough or back edge is drawn out of it.
void add_flow_edge(CfgBuilder& builder, BlockId from, BlockId to, CfgEdge kind) {
  if (!builder.is_terminated(from)) builder.add_edge(from, to, kind);
}

// --- Visit rules, one per kind list ---

void block_rule(Walk& walk, TSNode node) { CfgBuilder::push_block_children(node, walk.tasks); }

void if_rule(Walk& walk, TSNode node) {
  CfgBuilder& b = walk.builder;
  BlockId cond_block = b.current;
  set_condition(b, cond_block, node);
  BlockId then_block = b.new_block(start_of(node));
  b.add_edge(cond_block, then_block, CfgEdge::TrueBranch);
  b.current = then_block;
  walk.tasks.emplace_back(AfterThen{cond_block, node});
  push_field(walk, node, "consequence");
}

// Opens a while or for loop: header, exit and body blocks, the body current.
LoopTargets open_tested_loop(Walk& walk, TSNode node) {
  CfgBuilder& b = walk.builder;
  BlockId before = b.current;
  BlockId header = b.new_block(start_of(node));
  add_flow_edge(b, before, header, CfgEdge::Fallthrough);
  set_condition(b, header, node);
  BlockId exit = b.new_block(end_of(node));
  b.add_edge(header, exit, CfgEdge::FalseBranch);
  BlockId body = b.new_block(start_of(node));
  b.add_edge(header, body, CfgEdge::TrueBranch);
  b.current = body;
  b.loop_stack.push_back({header, exit});
  return {header, exit};
}

void while_rule(Walk& walk, TSNode node) {
  LoopTargets loop = open_tested_loop(walk, node);
  walk.tasks.emplace_back(AfterWhile{loop.continue_target, loop.break_target});
  push_field(walk, node, "body");
}

void for_rule(Walk& walk, TSNode node) {
  TSNode initializer = child_by_field(node, "initializer");
  if (present(initializer)) walk.builder.append_stmt(initializer);
  LoopTargets loop = open_tested_loop(walk, node);
  walk.tasks.emplace_back(AfterFor{loop.continue_target, loop.break_target, node});
  push_field(walk, node, "body");
}

// An unconditional loop: its body starts in the header itself.
void loop_rule(Walk& walk, TSNode node) {
  CfgBuilder& b = walk.builder;
  BlockId before = b.current;
  BlockId header = b.new_block(start_of(node));
  add_flow_edge(b, before, header, CfgEdge::Fallthrough);
  BlockId exit = b.new_block(end_of(node));  // entered by break edges only
  b.current = header;
  b.loop_stack.push_back({header, exit});
  walk.tasks.emplace_back(AfterLoop{header, exit});
  push_field(walk, node, "body");
}

void do_rule(Walk& walk, TSNode node) {
  CfgBuilder& b = walk.builder;
  BlockId before = b.current;
  BlockId body = b.new_block(start_of(node));
  add_flow_edge(b, before, body, CfgEdge::Fallthrough);
  BlockId cond_block = b.new_block(end_of(node));
  BlockId exit = b.new_block(end_of(node));
  b.current = body;
  b.loop_stack.push_back({cond_block, exit});
  walk.tasks.emplace_back(AfterDo{body, cond_block, exit, node});
  push_field(walk, node, "body");
}

// Ends the current block with a jump: statements that follow go into a fresh
// block that nothing flows into, itself terminated.
void end_with_jump(CfgBuilder& b, TSNode node) {
  b.mark_terminated(b.current);
  BlockId fresh = b.new_block(end_of(node));
  b.current = fresh;
  b.mark_terminated(fresh);
}

void return_rule(Walk& walk, TSNode node) {
  CfgBuilder& b = walk.builder;
  b.append_stmt(node);
  BlockId after = b.new_block(end_of(node));
  b.add_edge(b.current, after, CfgEdge::Return);
  b.mark_terminated(b.current);
  b.current = after;
  b.mark_terminated(after);
}

// Break and continue go to the innermost loop, whatever label they carry;
// outside every loop they add no edge but still end the block.
template <BlockId LoopTargets::*Target, CfgEdge Kind>
void jump_rule(Walk& walk, TSNode node) {
  CfgBuilder& b = walk.builder;
  b.append_stmt(node);
  if (!b.loop_stack.empty()) b.add_edge(b.current, b.loop_stack.back().*Target, Kind);
  end_with_jump(b, node);
}

using Rule = void (*)(Walk&, TSNode);

struct RuleRow {
  NameList CfgKinds::*kinds;
  Rule rule;
};

// Tried in this order; the first list that holds the node's kind decides.
constexpr RuleRow kRules[] = {
    {&CfgKinds::block_kinds, block_rule},
    {&CfgKinds::if_kinds, if_rule},
    {&CfgKinds::while_kinds, while_rule},
    {&CfgKinds::for_kinds, for_rule},
    {&CfgKinds::loop_kinds, loop_rule},
    {&CfgKinds::do_kinds, do_rule},
    {&CfgKinds::return_kinds, return_rule},
    {&CfgKinds::break_kinds, jump_rule<&LoopTargets::break_target, CfgEdge::Break>},
    {&CfgKinds::continue_kinds, jump_rule<&LoopTargets::continue_target, CfgEdge::Continue>},
};

// --- Tasks ---

void apply(Walk& walk, const Visit& task) {
  const CfgKinds& kinds = walk.builder.kinds;
  TSNode node = task.node;
  while (kinds.wrapper_kinds.contains(node_kind(node))) {
    TSNode inner = ts_node_named_child(node, 0);
    if (!present(inner)) break;
    node = inner;
  }
  std::string_view kind = node_kind(node);
  for (const RuleRow& row : kRules) {
    if ((kinds.*row.kinds).contains(kind)) {
      row.rule(walk, node);
      return;
    }
  }
  // A plain statement: whatever it holds inside is not walked.
  walk.builder.append_stmt(node);
}

// Queues the if's alternative. An else clause stands for the branch it
// wraps; when it holds more than that one named child (a comment before the
// branch, say) its children are walked in order as a block's are, so the
// comment lands in the else block and the branch is still walked.
void push_alternative(Walk& walk, TSNode alternative) {
  const CfgKinds& kinds = walk.builder.kinds;
  while (kinds.else_kinds.contains(node_kind(alternative))) {
    uint32_t named = ts_node_named_child_count(alternative);
    if (named == 0) break;
    if (named > 1) {
      CfgBuilder::push_block_children(alternative, walk.tasks);
      return;
    }
    alternative = ts_node_named_child(alternative, 0);
  }
  walk.tasks.emplace_back(Visit{alternative});
}

void apply(Walk& walk, const AfterThen& task) {
  CfgBuilder& b = walk.builder;
  BlockId then_end = b.current;
  BlockId else_block = b.new_block(start_of(task.if_node));
  b.add_edge(task.cond_block, else_block, CfgEdge::FalseBranch);
  b.current = else_block;
  walk.tasks.emplace_back(AfterElse{then_end, task.if_node});
  TSNode alternative = child_by_field(task.if_node, "alternative");
  if (present(alternative)) push_alternative(walk, alternative);
}

void apply(Walk& walk, const AfterElse& task) {
  CfgBuilder& b = walk.builder;
  BlockId join = b.new_block(end_of(task.if_node));
  add_flow_edge(b, task.then_end, join, CfgEdge::Fallthrough);
  add_flow_edge(b, b.current, join, CfgEdge::Fallthrough);
  b.current = join;
}

void leave_loop(CfgBuilder& b) {
  if (!b.loop_stack.empty()) b.loop_stack.pop_back();
}

void close_loop_body(CfgBuilder& b, BlockId header, BlockId exit) {
  add_flow_edge(b, b.current, header, CfgEdge::BackEdge);
  b.current = exit;
}

void apply(Walk& walk, const AfterWhile& task) {
  leave_loop(walk.builder);
  close_loop_body(walk.builder, task.header, task.exit);
}

void apply(Walk& walk, const AfterLoop& task) {
  leave_loop(walk.builder);
  close_loop_body(walk.builder, task.header, task.exit);
}

// The update runs only where the body falls through to its end; a continue
// goes straight to the header.
void apply(Walk& walk, const AfterFor& task) {
  CfgBuilder& b = walk.builder;
  leave_loop(b);
  TSNode update = child_by_field(task.for_node, "update");
  if (present(update) && !b.is_terminated(b.current)) b.append_stmt(update);
  close_loop_body(b, task.header, task.exit);
}

void apply(Walk& walk, const AfterDo& task) {
  CfgBuilder& b = walk.builder;
  leave_loop(b);
  add_flow_edge(b, b.current, task.cond_block, CfgEdge::Fallthrough);
  set_condition(b, task.cond_block, task.do_node);
  b.add_edge(task.cond_block, task.body_block, CfgEdge::BackEdge);
  b.add_edge(task.cond_block, task.exit, CfgEdge::FalseBranch);
  b.current = task.exit;
}

}  // namespace

const CfgKinds* kinds_for_key(std::string_view language_key) noexcept {
  for (const KeyKinds& row : kKindsByKey) {
    if (row.key == language_key) return row.kinds;
  }
  return nullptr;
}

std::optional<FunctionCfg> build_function_cfg(TSNode node, std::string_view language_key) {
  const CfgKinds* kinds = kinds_for_key(language_key);
  if (kinds == nullptr) return std::nullopt;
  TSNode body = child_by_field(node, "body");
  if (!present(body)) return std::nullopt;

  Walk walk{CfgBuilder(*kinds, start_of(body)), {}};
  walk.tasks.emplace_back(Visit{body});
  while (!walk.tasks.empty()) {
    Task task = walk.tasks.back();
    walk.tasks.pop_back();
    std::visit([&walk](const auto& item) { apply(walk, item); }, task);
  }
  std::vector<Task>().swap(walk.tasks);
  return std::move(walk.builder).finish();
}

}  // namespace tessik::cfg
