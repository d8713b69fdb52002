// libFuzzer target: every analysis of the module on arbitrary input, for every
// grammar. The first byte picks the language key (its value mod 17, in the
// order of the grammar table); the rest is the source. import_sources takes
// bytes, so its walk sees the source as it is; the other functions take str,
// which reaches them as valid UTF-8 only, so they run when the rest is valid.
//
// Besides crashes, sanitizer reports and hangs, the target stops on results
// that the Python layer could not hand out or that contradict their own
// shape: text that is not valid UTF-8 (its str conversion would fail), byte
// ranges outside the source, edges to blocks that do not exist.
//
// No parse may go on forever, so each gets a budget of progress reports, far
// more than any 4 KiB source needs: a parse that uses it up is a fault like a
// crash, and fails the run with its input kept. The analyses get no budget;
// a slow one fails the run through libFuzzer's timeout.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calls/edges.hpp"
#include "calls/naming.hpp"
#include "cfg/construct.hpp"
#include "cfg/lookup.hpp"
#include "fingerprint/fingerprint.hpp"
#include "imports/walk.hpp"
#include "py/parse.hpp"
#include "py/sloc_mode.hpp"
#include "query/kinds.hpp"
#include "query/stop.hpp"
#include "query/search.hpp"
#include "query/text.hpp"
#include "regions/ignored_regions.hpp"
#include "registry/grammars.hpp"
#include "registry/languages.hpp"
#include "suppressions/suppressions.hpp"

namespace tessik::fuzz {

namespace {

// How many function names the lookup by name is tried with: the first ones
// in preorder, which the lookup's search meets early and late alike.
constexpr std::size_t kNamesLookedUp = 4;

// The parser reports progress every hundred or so operations. Real sources
// of 4 KiB, in their own grammar or any other, take at most a few hundred
// reports; a parse that loops runs to thousands a second.
constexpr std::size_t kParseProgressBudget = 5000;

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz_analyses: broken result: %s\n", what);
  std::abort();
}

void require_text(std::string_view text, const char* what) {
  require(is_valid_utf8(text), what);
}

void require_range(std::uint64_t start, std::uint64_t end, std::size_t size, const char* what) {
  require(start <= end && end <= size, what);
}

void check_graph(const cfg::FunctionCfg& graph, std::size_t size) {
  const std::size_t blocks = graph.blocks.size();
  require(blocks > 0 && graph.entry < blocks, "cfg entry outside the blocks");
  for (std::size_t i = 0; i < blocks; ++i) {
    const cfg::BasicBlock& block = graph.blocks[i];
    require(block.id == i, "cfg block ids out of order");
    // A for loop's update is appended after its body, so a block's range may
    // end before it starts: each end alone lies in the source.
    require(block.byte_range.first <= size && block.byte_range.second <= size,
            "cfg block range");
    for (const cfg::ByteRange& statement : block.statements) {
      require_range(statement.first, statement.second, size, "cfg statement range");
    }
    if (block.condition_range) {
      require_range(block.condition_range->first, block.condition_range->second, size,
                    "cfg condition range");
    }
  }
  for (const cfg::Edge& edge : graph.edges) {
    require(edge.from < blocks && edge.to < blocks, "cfg edge to a missing block");
  }
  for (std::size_t i = 0; i < graph.exits.size(); ++i) {
    require(graph.exits[i] < blocks, "cfg exit outside the blocks");
    require(i == 0 || graph.exits[i - 1] < graph.exits[i], "cfg exits not ascending");
  }
}

// import_sources: any bytes.
void run_imports(TSNode root, std::string_view source, std::string_view key) {
  std::vector<std::string> sources;
  imports::walk(root, source, key, sources);
  for (const std::string& found : sources) require_text(found, "import source text");
}

void run_call_edges(TSNode root, std::string_view source) {
  for (const calls::CallEdge& edge : calls::call_edges(root, source)) {
    require_text(edge.caller, "caller text");
    require_text(edge.callee, "callee text");
  }
}

void run_fingerprints(TSNode root, std::string_view source) {
  for (const fingerprint::Fingerprint& found :
       fingerprint::function_fingerprints(root, source, 0)) {
    if (found.name) require_text(*found.name, "fingerprint name text");
    require_range(found.start_byte, found.end_byte, source.size(), "fingerprint byte range");
    require(found.start_line >= 1 && found.start_line <= found.end_line, "fingerprint lines");
    require(found.node_count >= 1, "fingerprint node count");
  }
}

// The graph by name for the first few names, and for c, cpp and rust the
// graph of every function-like node. The name each node gets from the walk's
// own ancestors must be the one tree-sitter's parent lookup gives.
void run_graphs(TSNode root, std::string_view source, std::string_view key) {
  const KindSet& function_kinds = calls::function_kinds(ts_node_language(root));
  const bool has_graph_rules = cfg::kinds_for_key(key) != nullptr;
  std::vector<std::string> names;
  AncestorPath path;
  TreeCursor cursor(root);
  walk_preorder(root, cursor, [&](TSNode node, uint32_t depth) {
    std::span<const TSNode> ancestors = path.enter(node, depth);
    if (!function_kinds.contains(node)) return Walk::Descend;
    std::optional<std::string> name = calls::get_function_name(node, ancestors, source);
    require(name == calls::get_function_name(node, source), "function name by ancestors");
    if (name) {
      require_text(*name, "function name text");
      if (names.size() < kNamesLookedUp) names.push_back(*name);
    }
    if (has_graph_rules) {
      if (std::optional<cfg::FunctionCfg> graph = cfg::build_function_cfg(node, key)) {
        check_graph(*graph, source.size());
      }
    }
    return Walk::Descend;
  });
  names.emplace_back("");  // a name that no function has
  for (const std::string& name : names) {
    if (std::optional<cfg::FunctionCfg> graph = cfg::first_function_cfg(root, source, key, name)) {
      require(has_graph_rules, "graph for a key without graph rules");
      check_graph(*graph, source.size());
    }
  }
}

// The comment-directive scans of the 16 keys of the language table.
void run_directives(std::string_view source, std::string_view key) {
  bool in_table = false;
  for (const LanguageInfo& row : languages()) in_table = in_table || row.key == key;
  if (!in_table) return;
  SlocMode mode = sloc_mode_for_key(key);
  for (const regions::IgnoredRegion& region : regions::ignored_regions(source, mode)) {
    require_range(region.byte_range.first, region.byte_range.second, source.size(),
                  "ignored region byte range");
    require(region.line_range.first >= 1 && region.line_range.first <= region.line_range.second,
            "ignored region lines");
    if (region.tools) {
      for (const std::string& tool : *region.tools) require_text(tool, "ignored region tool");
    }
  }
  for (const suppressions::Suppression& found : suppressions::suppressions(source, mode)) {
    require_text(found.tool, "suppression tool text");
    require_text(found.rule, "suppression rule text");
    require(!found.target_line || *found.target_line > found.comment_line,
            "suppression target line");
  }
}

}  // namespace

int run_one(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::span<const GrammarEntry> table = grammars();
  std::string_view key = table[data[0] % table.size()].key;
  std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);

  std::size_t progress_left = kParseProgressBudget;
  StopCheck budget{[](void* left) { return --*static_cast<std::size_t*>(left) == 0; },
                   &progress_left};
  Tree tree;
  try {
    tree = parse(key, source, budget);
  } catch (const Interrupted&) {
    std::fprintf(stderr, "fuzz_analyses: the parse used up its budget of %zu progress reports\n",
                 kParseProgressBudget);
    std::abort();
  }
  TSNode root = tree.root();
  run_imports(root, source, key);
  if (!is_valid_utf8(source)) return 0;
  run_call_edges(root, source);
  run_fingerprints(root, source);
  run_graphs(root, source, key);
  run_directives(source, key);
  return 0;
}

}  // namespace tessik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tessik::fuzz::run_one(data, size);
}
