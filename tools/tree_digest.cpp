// Developer tool: a digest of the whole syntax tree of each source given, so
// that two builds of the grammars (with and without a patch) can be compared
// tree by tree over many files (scripts/compare-trees.sh).
//   tessik_tree_digest [--prefixes N] [--budget N] < LIST
// LIST has one "KEY<TAB>PATH" line per source. For each it prints
//   KEY <TAB> PATH <TAB> CUT <TAB> STATUS <TAB> DIGEST
// for the whole source (CUT is its length) and, with --prefixes N, for N
// prefixes cut at evenly spaced bytes, each moved back to the start of a
// UTF-8 character. STATUS is "clean" for a tree without errors, "errors" for
// one with error or missing nodes, "budget" for a parse that used up its
// budget of progress reports (default 200,000; a loop, or error recovery far
// out of the ordinary), which has no digest. The digest covers every node's
// symbol, flags, field and byte range, in preorder.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "py/errors.hpp"
#include "py/parse.hpp"
#include "query/tree.hpp"
#include "tools/parse_budget.hpp"

namespace {

// FNV-1a over the fields of every node; a collision would only hide a
// difference, and 64 bits make that as good as impossible here.
struct Digest {
  std::uint64_t state = 0xcbf29ce484222325u;

  void add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      state ^= (value >> (i * 8)) & 0xFF;
      state *= 0x100000001b3u;
    }
  }
};

std::uint64_t tree_digest(TSNode root) {
  Digest digest;
  tessik::TreeCursor cursor(root);
  TSTreeCursor* at = cursor.get();
  std::uint64_t depth = 0;
  for (;;) {
    TSNode node = ts_tree_cursor_current_node(at);
    digest.add(depth);
    digest.add(ts_node_symbol(node));
    digest.add(ts_tree_cursor_current_field_id(at));
    digest.add((ts_node_is_named(node) ? 1u : 0u) | (ts_node_is_missing(node) ? 2u : 0u) |
               (ts_node_is_extra(node) ? 4u : 0u) | (ts_node_is_error(node) ? 8u : 0u));
    digest.add(ts_node_start_byte(node));
    digest.add(ts_node_end_byte(node));
    if (ts_tree_cursor_goto_first_child(at)) {
      ++depth;
      continue;
    }
    while (!ts_tree_cursor_goto_next_sibling(at)) {
      if (!ts_tree_cursor_goto_parent(at)) return digest.state;
      --depth;
    }
  }
}

// The largest cut at or below `at` that starts a UTF-8 character.
std::size_t character_start(std::string_view source, std::size_t at) {
  while (at > 0 && at < source.size() &&
         (static_cast<unsigned char>(source[at]) & 0xC0) == 0x80) {
    --at;
  }
  return at;
}

void print_digest(const std::string& key, const std::string& path, std::string_view source,
                  std::uint64_t budget) {
  tessik::tools::ParseBudget left{budget};
  std::printf("%s\t%s\t%zu\t", key.c_str(), path.c_str(), source.size());
  try {
    tessik::Tree tree = tessik::parse(key, source, left.check());
    TSNode root = tree.root();
    std::printf("%s\t%016llx\n", ts_node_has_error(root) ? "errors" : "clean",
                static_cast<unsigned long long>(tree_digest(root)));
  } catch (const tessik::Interrupted&) {
    std::printf("budget\t-\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t prefixes = 0;
  std::uint64_t budget = 200'000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--prefixes") == 0) {
      prefixes = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (std::strcmp(argv[i], "--budget") == 0) {
      budget = std::strtoull(argv[i + 1], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: %s [--prefixes N] [--budget N] < LIST\n", argv[0]);
      return 2;
    }
  }
  // The locale from the environment, as the interpreter sets it at start-up.
  // The lexers' character classes are fixed (deps/wctype), but a build with
  // glibc's own (-DTESSIK_LOCALE_FREE_WCTYPE=OFF) makes the trees the module
  // would make under that locale.
  std::setlocale(LC_CTYPE, "");
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string key = line.substr(0, tab);
    const std::string path = line.substr(tab + 1);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
      return 1;
    }
    const std::string source(std::istreambuf_iterator<char>(file), {});
    try {
      print_digest(key, path, source, budget);
      for (std::size_t i = 1; i <= prefixes && source.size() > 1; ++i) {
        const std::size_t cut = character_start(source, source.size() * i / (prefixes + 1));
        print_digest(key, path, std::string_view(source).substr(0, cut), budget);
      }
    } catch (const tessik::ValueError& error) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
      return 1;
    }
    std::fflush(stdout);
  }
  return 0;
}
