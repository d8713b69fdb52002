/*
 * Tests the tree-walking helpers against tree-sitter's own node API. The stack helper, the full
 * and first-match preorder searches, and the AncestorPath kept during walk_preorder are each
 * checked through node kinds, start bytes and descendant counts of small parsed sources. A last
 * case nests 100,000 levels to show the searches run without deep recursion.
 */
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "query/search.hpp"
#include "support.hpp"

namespace tessik {
namespace {

// Kind texts in input order, so a stack or search result can be compared as one list.
std::vector<std::string> kinds(const std::vector<TSNode>& nodes) {
  std::vector<std::string> out;
  for (TSNode node : nodes) out.emplace_back(node_kind(node));
  return out;
}

TEST(PushChildrenReversed, PushesEveryChildLastFirst) {
  std::string source = "int f(void);";
  Tree tree = parse("c", source);
  TSNode declaration = ts_node_child(tree.root(), 0);
  std::vector<TSNode> stack;
  push_children_reversed(declaration, stack);
  // Anonymous ";" included; popping gives source order.
  EXPECT_EQ(kinds(stack), (std::vector<std::string>{";", "function_declarator", "primitive_type"}));
}

TEST(PushChildrenReversed, AppendsAboveWhatIsOnTheStack) {
  std::string source = "f(a, b);";
  Tree tree = parse("c", source);
  TSNode call = ts_node_child(ts_node_child(tree.root(), 0), 0);
  TSNode arguments = ts_node_child_by_field_name(call, "arguments", 9);
  // The stack starts with the root so the test can show the children go above existing entries,
  // not over them.
  std::vector<TSNode> stack{tree.root()};
  push_children_reversed(arguments, stack);
  // For (a, b) the children pushed last-first are ")", "b", ",", "a", "(", which leaves "(" on
  // top.
  EXPECT_EQ(kinds(stack), (std::vector<std::string>{"translation_unit", ")", "identifier", ",",
                                                    "identifier", "("}));
}

TEST(FindDescendants, EveryNodeInPreorderWhenTheTestAlwaysHolds) {
  std::string source = "int f(int a) { return a + 1; }\n// c\n";
  Tree tree = parse("c", source);
  std::vector<TSNode> all = find_descendants(tree.root(), [](TSNode) { return true; });
  // The descendant count includes the root, so equality means no node was skipped or visited
  // twice.
  ASSERT_EQ(all.size(), ts_node_descendant_count(tree.root()));
  EXPECT_EQ(node_kind(all.front()), "translation_unit");
  // Preorder: start bytes never decrease, and a parent precedes its children.
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_LE(ts_node_start_byte(all[i - 1]), ts_node_start_byte(all[i]));
  }
  // Index 1 is the function definition and index 2 its first child, so each parent comes before
  // its leftmost child.
  EXPECT_EQ(kinds(all)[1], "function_definition");
  EXPECT_EQ(kinds(all)[2], "primitive_type");
}

TEST(FindDescendants, NestedMatchesOuterFirstAndRootTested) {
  std::string source = "function outer() { function inner() {} }";
  Tree tree = parse("javascript", source);
  auto is_function = [](TSNode node) {
    return node_kind(node) == "program" || node_kind(node) == "function_declaration";
  };
  // The root is tested too, so program matches first, then outer before the inner function nested
  // in it.
  std::vector<TSNode> found = find_descendants(tree.root(), is_function);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(node_kind(found[0]), "program");
  // outer starts at byte 0, and inner starts after the 19 bytes of "function outer() { ".
  EXPECT_EQ(ts_node_start_byte(found[1]), 0u);
  EXPECT_EQ(ts_node_start_byte(found[2]), 19u);
}

TEST(FindDescendants, ChildlessRootIsTheOnlyNodeTested) {
  std::string source = "x";
  Tree tree = parse("python", source);
  TSNode leaf = ts_node_child(ts_node_child(tree.root(), 0), 0);
  ASSERT_EQ(ts_node_child_count(leaf), 0u);
  int tested = 0;
  std::vector<TSNode> found = find_descendants(leaf, [&](TSNode) { ++tested; return true; });
  EXPECT_EQ(tested, 1);
  EXPECT_EQ(found.size(), 1u);
}

TEST(FindFirstDescendant, ReturnsTheRootWhenItMatches) {
  std::string source = "int f(void);";
  Tree tree = parse("c", source);
  std::optional<TSNode> found = find_first_descendant(tree.root(), [](TSNode) { return true; });
  ASSERT_TRUE(found);
  EXPECT_TRUE(ts_node_eq(*found, tree.root()));
}

TEST(FindFirstDescendant, FirstInPreorderAndNoneAfterVisitingEveryNode) {
  std::string source = "int (*fp)(int); int *p;";
  Tree tree = parse("c", source);
  std::optional<TSNode> pointer = find_first_descendant(
      tree.root(), [](TSNode node) { return node_kind(node) == "pointer_declarator"; });
  ASSERT_TRUE(pointer);
  // The "(" of "int (" ends at byte 4, so "*" starts at byte 5; the later "int *p" also has a
  // pointer declarator but comes after it in preorder.
  EXPECT_EQ(ts_node_start_byte(*pointer), 5u);  // inside the parenthesized declarator

  std::size_t visited = 0;
  std::optional<TSNode> none = find_first_descendant(tree.root(), [&](TSNode) {
    ++visited;
    return false;
  });
  EXPECT_FALSE(none);
  // A predicate that never matches is called once for every node, root included, before the search
  // gives up.
  EXPECT_EQ(visited, ts_node_descendant_count(tree.root()));
}

// The path's ancestors and named places agree with tree-sitter's own parent
// and named-child lookups at every node, through hidden nodes, comments and
// skipped subtrees; the walk's root has no place.
TEST(AncestorPath, AncestorsAndNamedPlacesMatchTreeSitter) {
  // Each source puts comments inside lists and bodies, where they sit among the siblings whose
  // named places are checked.
  const std::pair<const char*, std::string> sources[] = {
      {"lua", "a, --[[c]] b = f, --[[d]] function() x = {1, 2, --[[e]] 3} end, g\n"},
      {"c", "int f(int a, /* c */ int b) { if (a) { g(a, b); } return h(1, 2); }"},
      {"python", "def f(a, *b, **c):\n    return [x for x in a if x]  # c\n"},
  };
  for (const auto& [key, source] : sources) {
    Tree tree = parse(key, source);
    TreeCursor cursor(tree.root());
    AncestorPath path;
    int placed = 0;
    int visited = 0;
    walk_preorder(tree.root(), cursor, [&](TSNode node, uint32_t depth) {
      // enter trims the path to the given depth and returns the node's ancestors, so their count
      // must equal depth.
      std::span<const TSNode> ancestors = path.enter(node, depth);
      EXPECT_EQ(ancestors.size(), depth);
      std::optional<uint32_t> place = path.named_position();
      // The root and anonymous nodes have no place; every other node's place must lead back to it
      // through ts_node_named_child of its parent.
      if (depth == 0 || !ts_node_is_named(node)) {
        EXPECT_FALSE(place) << key;
      } else {
        TSNode parent = ancestors.back();
        EXPECT_TRUE(ts_node_eq(ts_node_parent(node), parent)) << key;
        EXPECT_TRUE(place && ts_node_eq(ts_node_named_child(parent, *place), node)) << key;
        ++placed;
      }
      // Skipped subtrees still leave their root counted among its siblings.
      return ++visited % 7 == 0 && ts_node_child_count(node) > 0 ? Walk::Skip : Walk::Descend;
    });
    // Requiring eight placed nodes keeps the checks from passing on a walk that placed almost
    // nothing.
    EXPECT_GE(placed, 8) << key;
  }
}

TEST(Search, HundredThousandLevelsDeepNeitherRecursesNorCrashes) {
  constexpr std::size_t depth = 100'000;
  std::string source = test::nested("int x = ", "(", "1", ")", ";", depth);
  Tree tree = parse("c", source);
  std::size_t parenthesized = 0;
  std::vector<TSNode> all = find_descendants(tree.root(), [&](TSNode node) {
    if (node_kind(node) == "parenthesized_expression") ++parenthesized;
    return true;
  });
  EXPECT_EQ(parenthesized, depth);
  EXPECT_EQ(all.size(), ts_node_descendant_count(tree.root()));
  std::optional<TSNode> literal = find_first_descendant(
      tree.root(), [](TSNode node) { return node_kind(node) == "number_literal"; });
  ASSERT_TRUE(literal);
  // The literal follows the 8 bytes of "int x = " and 100,000 open parentheses, so it starts at
  // byte 100,008.
  EXPECT_EQ(ts_node_start_byte(*literal), 8u + depth);
}

}  // namespace
}  // namespace tessik
