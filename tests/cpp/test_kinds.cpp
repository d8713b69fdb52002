/*
 * Runs every registered grammar over one mixed source and checks that the cached per-language
 * tables, kind_names and calls::function_kinds, answer for each node exactly as its kind text and
 * calls::is_function_kind do. A second test checks that repeated calls for one language return the
 * same table object, while c and cpp get different ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "calls/naming.hpp"
#include "query/kinds.hpp"
#include "query/search.hpp"
#include "registry/grammars.hpp"
#include "support.hpp"

namespace tessik {
namespace {

// Every node of a source in every grammar, error and missing nodes
// included: the symbol tables answer as the kind texts do.
TEST(KindSet, AgreesWithTheKindTextOnEveryNode) {
  // Fragments of php, C, Python, Rust and Go end in unbalanced braces and parentheses, so every
  // grammar must produce ERROR nodes.
  const std::string source =
      "<?php function f() { return g(1) + [x]; } int main(void) { if (a) { b(); } }\n"
      "def h(x):\n    return lambda: x\nfn r() -> i32 { 1 } func (t T) M() {} }}} ((";
  for (const GrammarEntry& grammar : grammars()) {
    SCOPED_TRACE(std::string(grammar.key));
    Tree tree = parse(grammar.key, source);
    const KindSet& functions = calls::function_kinds(ts_node_language(tree.root()));
    const KindNames& names = kind_names(ts_node_language(tree.root()));
    std::size_t errors = 0;
    for (TSNode node : find_descendants(tree.root(), [](TSNode) { return true; })) {
      ASSERT_EQ(names.of(node), node_kind(node));
      ASSERT_EQ(functions.contains(node), calls::is_function_kind(node_kind(node)))
          << node_kind(node);
      errors += node_kind(node) == "ERROR";
    }
    // At least one ERROR node shows that the agreement checks reached error nodes too.
    EXPECT_GT(errors, 0u);
  }
}

TEST(KindSet, OneCacheEntryPerGrammar) {
  const TSLanguage* c = language_for_key("c");
  EXPECT_EQ(&calls::function_kinds(c), &calls::function_kinds(c));
  EXPECT_NE(&calls::function_kinds(c), &calls::function_kinds(language_for_key("cpp")));
  EXPECT_EQ(&kind_names(c), &kind_names(c));
}

}  // namespace
}  // namespace tessik
