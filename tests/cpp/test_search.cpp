#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/search.hpp"
#include "support.hpp"

namespace tessik {
namespace {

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
  std::vector<TSNode> stack{tree.root()};
  push_children_reversed(arguments, stack);
  EXPECT_EQ(kinds(stack), (std::vector<std::string>{"translation_unit", ")", "identifier", ",",
                                                    "identifier", "("}));
}

TEST(FindDescendants, EveryNodeInPreorderWhenTheTestAlwaysHolds) {
  std::string source = "int f(int a) { return a + 1; }\n// c\n";
  Tree tree = parse("c", source);
  std::vector<TSNode> all = find_descendants(tree.root(), [](TSNode) { return true; });
  ASSERT_EQ(all.size(), ts_node_descendant_count(tree.root()));
  EXPECT_EQ(node_kind(all.front()), "translation_unit");
  // Preorder: start bytes never decrease, and a parent precedes its children.
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_LE(ts_node_start_byte(all[i - 1]), ts_node_start_byte(all[i]));
  }
  EXPECT_EQ(kinds(all)[1], "function_definition");
  EXPECT_EQ(kinds(all)[2], "primitive_type");
}

TEST(FindDescendants, NestedMatchesOuterFirstAndRootTested) {
  std::string source = "function outer() { function inner() {} }";
  Tree tree = parse("javascript", source);
  auto is_function = [](TSNode node) {
    return node_kind(node) == "program" || node_kind(node) == "function_declaration";
  };
  std::vector<TSNode> found = find_descendants(tree.root(), is_function);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(node_kind(found[0]), "program");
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
  EXPECT_EQ(ts_node_start_byte(*pointer), 5u);  // inside the parenthesized declarator

  std::size_t visited = 0;
  std::optional<TSNode> none = find_first_descendant(tree.root(), [&](TSNode) {
    ++visited;
    return false;
  });
  EXPECT_FALSE(none);
  EXPECT_EQ(visited, ts_node_descendant_count(tree.root()));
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
  EXPECT_EQ(ts_node_start_byte(*literal), 8u + depth);
}

}  // namespace
}  // namespace tessik
