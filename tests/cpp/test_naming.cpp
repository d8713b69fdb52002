#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calls/naming.hpp"
#include "query/search.hpp"
#include "support.hpp"

namespace tessik::calls {
namespace {

// Kind and name of every function-like node, in preorder; "-" for none.
std::vector<std::string> functions_of(const char* key, const std::string& source) {
  Tree tree = parse(key, source);
  std::vector<std::string> out;
  for (TSNode node : find_descendants(tree.root(), [](TSNode n) {
         return is_function_kind(node_kind(n));
       })) {
    std::optional<std::string> name = get_function_name(node, source);
    out.push_back(std::string(node_kind(node)) + ":" + name.value_or("-"));
  }
  return out;
}

TEST(IsFunctionKind, ExactlyTheTwentyKinds) {
  for (const char* kind :
       {"program", "function", "task_body", "subroutine", "func_literal", "function_item",
        "arrow_function", "subprogram_body", "init_declaration", "module_procedure",
        "method_definition", "generator_function", "method_declaration", "function_definition",
        "function_expression", "function_declaration", "constructor_declaration",
        "local_function_statement", "generator_function_declaration",
        "expression_function_declaration"}) {
    EXPECT_TRUE(is_function_kind(kind)) << kind;
  }
  for (const char* kind :
       {"", "Program", "functions", "functio", "function_definitio", "lambda",
        "lambda_expression", "closure_expression", "anonymous_function",
        "anonymous_method_expression", "lambda_literal", "function_signature",
        "method_signature", "function_declarator"}) {
    EXPECT_FALSE(is_function_kind(kind)) << kind;
  }
}

TEST(GetFunctionName, DeclaratorsNested100000DeepDoNotExhaustTheStack) {
  std::string source = test::nested("int ", "*", "f(void)", "", " { return 0; }", 100'000);
  EXPECT_EQ(functions_of("c", source), std::vector<std::string>{"function_definition:f"});
}

// The walks name every function from the ancestors and the place among its
// named siblings that they keep, which must give the names tree-sitter's
// parent lookup and a scan of the parent give, whether the walk knows every
// ancestor or only the parent (the grandparent is then looked up).
TEST(GetFunctionName, KnownAncestorsGiveTheSameNames) {
  const std::pair<const char*, std::string> sources[] = {
      {"javascript",
       "const o = { k: () => 1, m() {}, 'q': function () {} };\nconst v = () => 2;\n"
       "class K { f = () => 3; }\nrun(() => x => y => 4);"},
      {"lua", "a, b = 1, function() end\nlocal t = { f = function() end }\n"
              "x, y.z = function() end, function() end\n"
              "p, --[[c]] q, r = function() end, --[[d]] function() end, -- e\n"
              "  function() s, t = function() end, 2 end, function() end"},
  };
  for (const auto& [key, source] : sources) {
    Tree tree = parse(key, source);
    TreeCursor cursor(tree.root());
    AncestorPath path;
    NamingMemo memo;
    const SourceText text(source);
    int named = 0;
    walk_preorder(tree.root(), cursor, [&](TSNode node, uint32_t depth) {
      std::span<const TSNode> ancestors = path.enter(node, depth);
      if (!is_function_kind(node_kind(node))) return Walk::Descend;
      std::optional<std::string> looked_up = get_function_name(node, source);
      EXPECT_EQ(get_function_name(node, ancestors, source), looked_up) << key;
      FunctionPlace place{ancestors, path.named_position()};
      EXPECT_EQ(function_name(node, place, text, memo), looked_up) << key;
      if (!ancestors.empty()) {
        EXPECT_EQ(get_function_name(node, ancestors.last(1), source), looked_up) << key;
      }
      named += looked_up.has_value();
      return Walk::Descend;
    });
    EXPECT_GE(named, 2) << key;
  }
}

// What call_edges cannot show: function-like nodes that are never callers
// (whole-file roots and keyword tokens, which have no name), the grammar whose
// calls no call-site rule names (php), and texts that are not valid UTF-8.
// Every other naming rule is exercised through call_edges (test_calls.py).
struct Case {
  const char* key;
  std::string source;
  std::vector<std::string> functions;
};

// ctest shows a case by its key and source, not as a dump of its bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.key << ": " << testing::PrintToString(c.source);
}

class Naming : public testing::TestWithParam<Case> {};

TEST_P(Naming, NamesEveryFunctionLikeNode) {
  const Case& c = GetParam();
  EXPECT_EQ(functions_of(c.key, c.source), c.functions);
}

INSTANTIATE_TEST_SUITE_P(
    Grammars, Naming,
    testing::Values(
        Case{"javascript", "function f() {}\nconst g = function () {};",
             {"program:-", "function_declaration:f", "function:-", "function_expression:g",
              "function:-"}},
        Case{"typescript", "", {"program:-"}},
        Case{"tsx", "", {"program:-"}},
        Case{"java", "class C {}", {"program:-"}},
        Case{"php",
             "<?php function f() {}\nclass K { function m() {} }\n"
             "$g = function () {};\n$h = fn() => 1;",
             {"program:-", "function_definition:f", "function:-", "method_declaration:m",
              "function:-", "function:-", "arrow_function:-"}},
        Case{"lua", "t = { function() end }", {"function_definition:-", "function:-"}},
        Case{"ada", "procedure P is\n   function F return Integer;\nbegin\n   null;\nend P;",
             {"subprogram_body:P", "function:-"}},
        Case{"fortran",
             "program main\ncontains\n  subroutine s()\n  end subroutine s\n"
             "  integer function f()\n  end function f\nend program main\n",
             {"program:main", "program:-", "subroutine:s", "subroutine:-", "function:f",
              "function:-"}},
        // A string key whose text is not valid UTF-8 names nothing.
        Case{"javascript", "const o = { '\xff': () => 1, ok: () => 2 };",
             {"program:-", "arrow_function:-", "arrow_function:ok"}}),
    [](const testing::TestParamInfo<Case>& info) {
      return std::string(info.param.key) + "_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace tessik::calls
