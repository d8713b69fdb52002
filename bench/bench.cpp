// Speed of each analysis against the bare parse, on the same files in one run.
//   tessik_bench CORPUS.tsv [REPETITIONS] [--json] [--key KEY] [--step STEP]
// CORPUS.tsv holds "KEY<TAB>PATH" lines (bench/corpus.py writes one). For each
// language it prints, per measured step, the best total time over the
// repetitions, MB/s, and the ratio to the bare parse; with --json it prints
// the same as one JSON object instead.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calls/edges.hpp"
#include "calls/naming.hpp"
#include "cfg/lookup.hpp"
#include "fingerprint/fingerprint.hpp"
#include "imports/walk.hpp"
#include "py/parse.hpp"
#include "py/sloc_mode.hpp"
#include "query/node.hpp"
#include "query/search.hpp"
#include "regions/ignored_regions.hpp"
#include "suppressions/suppressions.hpp"

namespace {

using namespace tessik;

// One file of one language, read once before any timing, with the name its function_cfg step looks
// up already chosen so that finding it is not part of the measured time.
struct SourceFile {
  std::string text;
  std::string first_function;  // the name function_cfg is asked for
};

// Keeps results alive so the optimiser cannot drop the work.
std::size_t sink = 0;

// Parses the text and takes the first node in preorder whose kind is function-like and that yields
// a name; the name is read a second time for the result. When no function has a name, "main" is
// used.
std::string first_function_name(const std::string& key, const std::string& text) {
  Tree tree = parse(key, text);
  std::optional<TSNode> node = find_first_descendant(tree.root(), [&](TSNode n) {
    return calls::is_function_kind(node_kind(n)) && calls::get_function_name(n, text);
  });
  return node ? *calls::get_function_name(*node, text) : std::string("main");
}

// parses only decides whether a "x parse" ratio is printed, since a ratio to the bare parse means
// something only for steps that parse too.
struct Step {
  const char* name;
  bool parses;  // the step parses each file itself
  std::function<void(const std::string& key, const SourceFile& file)> run;
};

// "parse" must stay first: main takes its time as the denominator of every later step's ratio for
// the same language. Each step adds some count of its result to sink.
std::vector<Step> steps() {
  return {
      {"parse", true,
       [](const std::string& key, const SourceFile& file) {
         Tree tree = parse(key, file.text);
         sink += ts_node_end_byte(tree.root());
       }},
      {"walk", true,
       [](const std::string& key, const SourceFile& file) {
         Tree tree = parse(key, file.text);
         TreeCursor cursor(tree.root());
         // Counts every node, since each visit returns Descend.
         walk_preorder(tree.root(), cursor, [](TSNode, uint32_t) {
           ++sink;
           return Walk::Descend;
         });
       }},
      {"walk_kinds", true,
       [](const std::string& key, const SourceFile& file) {
         Tree tree = parse(key, file.text);
         TreeCursor cursor(tree.root());
         walk_preorder(tree.root(), cursor, [](TSNode n, uint32_t) {
           sink += calls::is_function_kind(node_kind(n));
           return Walk::Descend;
         });
       }},
      {"call_edges", true,
       [](const std::string& key, const SourceFile& file) {
         Tree tree = parse(key, file.text);
         sink += calls::call_edges(tree.root(), file.text).size();
       }},
      {"import_sources", true,
       [](const std::string& key, const SourceFile& file) {
         Tree tree = parse(key, file.text);
         std::vector<std::string> sources;
         imports::walk(tree.root(), file.text, key, sources);
         sink += sources.size();
       }},
      {"function_cfg", true,
       [](const std::string& key, const SourceFile& file) {
         Tree tree = parse(key, file.text);
         // Gives no graph when no function has that name, which counts as zero blocks.
         auto graph = cfg::first_function_cfg(tree.root(), file.text, key, file.first_function);
         sink += graph ? graph->blocks.size() : 0;
       }},
      {"function_fingerprints", true,
       [](const std::string& key, const SourceFile& file) {
         Tree tree = parse(key, file.text);
         sink += fingerprint::function_fingerprints(tree.root(), file.text, 0).size();
       }},
      {"suppressions", false,
       [](const std::string& key, const SourceFile& file) {
         // This step and ignored_regions read only the text, so no tree is built and no ratio to
         // the parse is printed.
         sink += suppressions::suppressions(file.text, sloc_mode_for_key(key)).size();
       }},
      {"ignored_regions", false,
       [](const std::string& key, const SourceFile& file) {
         sink += regions::ignored_regions(file.text, sloc_mode_for_key(key)).size();
       }},
  };
}

// The least of the run times, not their mean: times of 0.12, 0.10 and 0.11 s give 0.10. With zero
// repetitions the 1e300 start value is returned.
double best_seconds(int repetitions, const std::function<void()>& body) {
  double best = 1e300;
  for (int i = 0; i < repetitions; ++i) {
    auto start = std::chrono::steady_clock::now();
    body();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  std::string only_step, only_key;
  std::vector<std::string> args;
  // Flags may come anywhere; a --step or --key with nothing after it falls through to the
  // positional arguments.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0) json = true;
    else if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc) only_step = argv[++i];
    else if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) only_key = argv[++i];
    else args.emplace_back(argv[i]);
  }
  if (args.empty()) {
    std::fprintf(stderr, "usage: %s CORPUS.tsv [REPETITIONS] [--json]\n", argv[0]);
    return 2;
  }
  // Five repetitions when none is given; std::stoi throws on a count that is not a number.
  int repetitions = args.size() > 1 ? std::stoi(args[1]) : 5;

  std::map<std::string, std::vector<SourceFile>> corpus;
  std::ifstream list(args[0]);
  // A line without a tab is skipped. A path that cannot be opened reads as empty text.
  for (std::string line; std::getline(list, line);) {
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::string key = line.substr(0, tab);
    if (!only_key.empty() && key != only_key) continue;
    std::ifstream in(line.substr(tab + 1), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string name = first_function_name(key, text);
    corpus[key].push_back({std::move(text), std::move(name)});
  }

  if (json) std::printf("{");
  bool first_key = true;
  // std::map orders the languages by key, so the output order does not depend on the corpus file's
  // order.
  for (const auto& [key, files] : corpus) {
    std::size_t bytes = 0;
    for (const SourceFile& file : files) bytes += file.text.size();
    if (json) {
      std::printf("%s\"%s\": {\"bytes\": %zu, \"files\": %zu", first_key ? "" : ", ",
                  key.c_str(), bytes, files.size());
    } else {
      std::printf("%s: %zu files, %.2f MB\n", key.c_str(), files.size(), bytes / 1e6);
    }
    first_key = false;
    // Reset for each language, so ratios never mix languages.
    double parse_seconds = 0;
    for (const Step& step : steps()) {
      // The filter always keeps "parse", so a single chosen step still has its denominator.
      if (!only_step.empty() && only_step != step.name && std::strcmp(step.name, "parse") != 0) {
        continue;
      }
      double seconds = best_seconds(repetitions, [&] {
        for (const SourceFile& file : files) step.run(key, file);
      });
      if (std::strcmp(step.name, "parse") == 0) parse_seconds = seconds;
      if (json) {
        std::printf(", \"%s\": %.6f", step.name, seconds);
      } else {
        // Bytes over time: 2,000,000 bytes in 0.5 s print as 4.0 MB/s.
        std::printf("  %-22s %9.4f s %9.1f MB/s", step.name, seconds, bytes / 1e6 / seconds);
        // A walk of 0.15 s against a parse of 0.10 s prints 1.50x.
        if (step.parses) std::printf("  %5.2fx parse", seconds / parse_seconds);
        std::printf("\n");
      }
    }
    if (json) std::printf("}");
  }
  if (json) std::printf("}\n");
  // Reading sink in the exit status keeps the measured results in use; the status is 1 only when
  // sink equals exactly that value.
  return sink == 0xFFFFFFFF ? 1 : 0;
}
