#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

#include "calls/edges.hpp"
#include "support.hpp"

namespace tessik::calls {
namespace {

struct Edge {
  std::string caller;
  std::string callee;
  bool is_external;
  bool operator==(const Edge&) const = default;
};

void PrintTo(const Edge& edge, std::ostream* out) {
  *out << "(" << edge.caller << ", " << edge.callee << ", " << edge.is_external << ")";
}

std::vector<Edge> plain(const std::vector<CallEdge>& edges) {
  std::vector<Edge> out;
  for (const CallEdge& edge : edges) out.push_back({edge.caller, edge.callee, edge.is_external});
  return out;
}

// Runs `work` on a thread whose stack is far smaller than any recursion that
// follows a 100,000-deep tree would need, so such a recursion would crash.
void on_small_stack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  auto* argument = const_cast<std::function<void()>*>(&work);
  ASSERT_EQ(pthread_create(&thread, &attributes, run, argument), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

constexpr std::size_t kDepth = 100'000;

struct DeepCase {
  const char* name;
  const char* key;
  std::string source;
  std::size_t edge_count;
  Edge first;
};

class DeepNesting : public testing::TestWithParam<DeepCase> {};

TEST_P(DeepNesting, NeitherCrashesNorRecurses) {
  const DeepCase& c = GetParam();
  Tree tree = parse(c.key, c.source);
  std::vector<CallEdge> edges;
  on_small_stack([&] { edges = call_edges(tree.root(), c.source); });
  ASSERT_EQ(edges.size(), c.edge_count);
  EXPECT_EQ(plain(edges).front(), c.first);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DeepNesting,
    testing::Values(
        DeepCase{"nested_calls", "c",
                 test::nested("int f(int x) { return ", "f(", "x", ")", "; }", kDepth), kDepth,
                 {"f", "f", false}},
        DeepCase{"nested_blocks", "c",
                 test::nested("void f(void) ", "{", "g();", "}", "", kDepth), 1,
                 {"f", "g", true}},
        // Unnamed functions nested in one another, each passed to a call.
        DeepCase{"nested_function_literals", "go",
                 test::nested("package p\nfunc F() { ", "g(func() { ", "", "})", " }", kDepth),
                 kDepth, {"F", "g", true}},
        // A function-pointer alias whose declarator and value both nest deeply.
        DeepCase{"nested_pointer_alias", "c",
                 "void h(int);\nvoid f(void) { void (" +
                     test::nested("", "(", "*fp", ")", "", kDepth) + ")(int) = " +
                     test::nested("", "(", "&h", ")", "", kDepth) + "; fp(1); }",
                 1, {"f", "h", true}}),
    [](const testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

TEST(CallEdges, TextsThatAreNotValidUtf8CountAsAbsent) {
  // The callee a/*..*/.b and the key of the second caller hold the byte 0xFF.
  std::string source = "function f() { a/*\xff*/.b(); c(); }\nconst o = { '\xff': () => d() };";
  Tree tree = parse("javascript", source);
  EXPECT_EQ(plain(call_edges(tree.root(), source)), (std::vector<Edge>{{"f", "c", true}}));
}

}  // namespace
}  // namespace tessik::calls
