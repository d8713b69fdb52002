#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "calls/edges.hpp"
#include "calls/naming.hpp"
#include "query/search.hpp"
#include "registry/grammars.hpp"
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

// ctest shows a case by its name and key, not as a dump of its bytes.
void PrintTo(const DeepCase& c, std::ostream* out) {
  *out << c.name << " (" << c.key << ", " << c.source.size() << " bytes)";
}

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

// call_edges does all its work in one walk of the tree. Its edges must be
// those of the walks it stands for: the callers (named function-like nodes
// but for parenthesized "function_definition" declarators) in preorder, each
// with collect_call_names over its own collect_pointer_aliases, a callee
// external when no function-like node or macro of the file bears its text.
std::vector<Edge> per_caller_edges(TSNode root, std::string_view source) {
  std::unordered_set<std::string> names;
  std::vector<std::pair<TSNode, std::string>> callers;
  for (TSNode node : find_descendants(root, [](TSNode) { return true; })) {
    std::string_view kind = node_kind(node);
    if (kind == "preproc_function_def" || kind == "preproc_def") {
      TSNode name = child_by_field(node, "name");
      if (!ts_node_is_null(name) && node_text(name, source)) names.emplace(*node_text(name, source));
    }
    if (!is_function_kind(kind)) continue;
    std::optional<std::string> name = get_function_name(node, source);
    if (!name) continue;
    names.insert(*name);
    TSNode declarator = child_by_field(node, "declarator");
    if (kind == "function_definition" && !ts_node_is_null(declarator) &&
        has_kind(declarator, "parenthesized_declarator")) {
      continue;
    }
    callers.emplace_back(node, *name);
  }
  std::vector<Edge> edges;
  for (const auto& [node, name] : callers) {
    PointerAliases aliases = collect_pointer_aliases(node, source);
    for (std::string_view callee : collect_call_names(node, source, aliases)) {
      edges.push_back({name, std::string(callee), !names.contains(std::string(callee))});
    }
  }
  return edges;
}

// Nested callers with and without errors, aliases set in nested callers,
// misparsed definitions and macros; each source is read by every grammar, so
// most trees hold errors in many places.
const char* const kCrossCheckSources[] = {
    "void h(int); void g(int);\n"
    "void f(void) { void (*fp)(int) = &h; fp(1);\n"
    "  void k(void) { void (*q)(int) = (void (*)(int))h, (*r)(int) = q; q(3); r(4); q = *g; }\n"
    "  fp(5); fp = g; fp = f(); }\n"
    "int b(void) { void (*fp)(int) = g; if (x { fp(1); } int (w)(void) { fp(2); } }\n"
    "#define M(x) f(x)\n#define N 1\n"
    "int main() { M(1); N(); MACRO(a) { b(); } if (c) { d(); } }\n",
    "function outer() { function inner() { x(); } y(); const a = () => { z(); };\n"
    "  return { k: function() { w(); }, m() { v(); } }; }\n"
    "outer(); (( function broken() { q(); function deeper() { r(); } }\n",
    "def f():\n    def g():\n        h()\n    g()\n    return lambda: f()\n"
    "class C:\n    def m(self): self.m()\ndef broken(:\n    x()\n    def inner(): y()\n",
    "package p\nfunc F() { g := func() { g() }; g(); fmt.Println(1) }\n"
    "func (r T) M() { r.M( }\nfn r() { s(); t::u(); self.v(); }\n",
    "class C { C() { init(); } void m() { n(); new D<E>(); int L() => L(); } }\n"
    "fun f() { g(); h<Int>(1) { it } }\nfunc s() { t() }\n"
    "local a, b = 1, function() c() end\nfunction d.e:f() g() end\n"
    "program main\n  call s()\ncontains\n  subroutine s()\n    x = f(1)\n  end subroutine s\n"
    "end program main\nprocedure P is begin Q; end P;\n",
    // Settings before, inside and after nested callers (member functions of
    // local classes): each caller takes those of its own subtree, in order.
    "void t(void) { p = g; void (*p)(void) = f; p();\n"
    "  struct S { void m() { p(); void (*q)(void) = h; q(); p = h;\n"
    "    struct T { void n() { q = f; q(); void (*p)(void) = g, (*q)(void) = p; p(); } }; } };\n"
    "  q(); p(); q = g; }\n",
    // Definitions misparsed from statements, named by keywords, nested in a
    // broken caller and around definitions that shut them out.
    "void a() { T x\nwhile (y) { g(); T x\nwhile (y) { h(); void k(){ i(); void l(){ j(); } } m(); }\n"
    "  n(); void p(){ q(); } T x\nif (z) { r(); } } o(); }\n",
};

TEST(CallEdges, OneWalkGivesTheEdgesOfThePerCallerWalks) {
  std::size_t compared = 0;
  for (const GrammarEntry& grammar : grammars()) {
    for (std::string_view source : kCrossCheckSources) {
      SCOPED_TRACE(std::string(grammar.key) + ": " + std::string(source.substr(0, 40)));
      Tree tree = parse(grammar.key, source);
      std::vector<Edge> expected = per_caller_edges(tree.root(), source);
      ASSERT_EQ(plain(call_edges(tree.root(), source)), expected);
      compared += expected.size();
    }
  }
  EXPECT_GT(compared, 100u);
}

}  // namespace
}  // namespace tessik::calls
