// Developer tool: prints the syntax tree of a file (or standard input) as the
// module's grammars build it, every node with its kind, field and byte range.
//   tessik_print_tree KEY [FILE]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "py/errors.hpp"
#include "py/parse.hpp"
#include "query/node.hpp"

// Reads the whole source, parses it under the key given first, and walks the tree in preorder with
// one cursor, printing one line per node, indented two spaces per level of depth.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s KEY [FILE]\n", argv[0]);
    return 2;
  }
  std::string source;
  if (argc == 3) {
    std::ifstream file(argv[2], std::ios::binary);
    // Binary mode keeps the bytes as they are, so the printed byte ranges are offsets into the
    // file.
    source.assign(std::istreambuf_iterator<char>(file), {});
  } else {
    source.assign(std::istreambuf_iterator<char>(std::cin), {});
  }
  try {
    tessik::Tree tree = tessik::parse(argv[1], source);
    TSTreeCursor cursor = ts_tree_cursor_new(tree.root());
    int depth = 0;
    for (;;) {
      TSNode node = ts_tree_cursor_current_node(&cursor);
      const char* field = ts_tree_cursor_current_field_name(&cursor);
      std::string_view kind = tessik::node_kind(node);
      // An anonymous node's kind is printed in quotes and a named node's bare; a node without a
      // field gets no prefix.
      std::printf("%*s%s%s%s%.*s%s [%u, %u]", depth * 2, "", field ? field : "", field ? ": " : "",
                  ts_node_is_named(node) ? "" : "\"", static_cast<int>(kind.size()), kind.data(),
                  ts_node_is_named(node) ? "" : "\"", ts_node_start_byte(node),
                  ts_node_end_byte(node));
      // Only leaves show their source text, cut to the first 60 bytes.
      if (ts_node_child_count(node) == 0) {
        std::string_view text = tessik::node_bytes(node, source);
        if (text.size() > 60) text = text.substr(0, 60);
        std::printf("  %.*s", static_cast<int>(text.size()), text.data());
      }
      std::printf("\n");
      // Going down first, then to the next sibling, then back up gives preorder, and depth follows
      // each move down and up.
      if (ts_tree_cursor_goto_first_child(&cursor)) {
        ++depth;
        continue;
      }
      while (!ts_tree_cursor_goto_next_sibling(&cursor)) {
        // When there is no parent left, the walk is back at the root and every node has been
        // printed.
        if (!ts_tree_cursor_goto_parent(&cursor)) {
          ts_tree_cursor_delete(&cursor);
          return 0;
        }
        --depth;
      }
    }
  } catch (const tessik::ValueError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
