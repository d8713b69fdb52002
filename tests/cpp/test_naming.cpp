#include <gtest/gtest.h>

#include <string>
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

struct Case {
  const char* key;
  std::string source;
  std::vector<std::string> functions;
};

class Naming : public testing::TestWithParam<Case> {};

TEST_P(Naming, NamesEveryFunctionLikeNode) {
  const Case& c = GetParam();
  EXPECT_EQ(functions_of(c.key, c.source), c.functions);
}

INSTANTIATE_TEST_SUITE_P(
    Grammars, Naming,
    testing::Values(
        Case{"c", "int *f(void) { return 0; }",
             {"function_definition:f"}},
        Case{"c", "char **g(void) { return 0; }",
             {"function_definition:g"}},
        Case{"c", "int (h)(void) { return 0; }",
             {"function_definition:-"}},
        Case{"cpp", "int& r() { static int x; return x; }\nint A::B::m() { return 1; }",
             {"function_definition:-", "function_definition:A::B::m"}},
        Case{"cpp", "struct S { ~S() {} void m() {} bool operator==(const S&) const { return true; } };",
             {"function_definition:~S", "function_definition:m",
              "function_definition:operator=="}},
        Case{"rust", "fn outer() { fn inner() {} let c = || 1; }",
             {"function_item:outer", "function_item:inner"}},
        Case{"python", "def f():\n    g = lambda: 1\n    def h(): pass\n",
             {"function_definition:f", "function_definition:h"}},
        Case{"javascript",
             "const a = () => 1;\nconst o = { 'k': () => 2, m() {} };\nx = () => 3;\n"
             "const b = function named() {};\nconst c = function () {};\n"
             "const d = function* () {};\nclass K { f = () => 4; }",
             {"program:-", "arrow_function:a", "arrow_function:'k'", "method_definition:m",
              "arrow_function:-", "function_expression:named", "function:-",
              "function_expression:c", "function:-", "generator_function:-", "function:-",
              "arrow_function:-"}},
        Case{"typescript", "class K { f = () => 4; }",
             {"program:-", "arrow_function:f"}},
        Case{"go", "package p\nfunc F() { g := func() {}; _ = g }\nfunc (r T) M() {}",
             {"function_declaration:F", "func_literal:-", "method_declaration:M"}},
        Case{"swift", "struct S { init() {} }\nfunc f() {}",
             {"init_declaration:init", "function_declaration:f"}},
        Case{"lua",
             "function a.b:c() end\nlocal t = { k = function() end, function() end }\n"
             "x, y = 1, function() end\nx, t.y = 1, function() end",
             {"function_declaration:a.b:c", "function:-", "function_definition:k", "function:-",
              "function_definition:-", "function:-", "function_definition:y", "function:-",
              "function_definition:-", "function:-"}},
        Case{"fortran",
             "program main\ncontains\n  subroutine s()\n  end subroutine s\n"
             "  integer function f()\n  end function f\nend program main\n",
             // The keyword tokens "program", "subroutine" and "function" are
             // function-like too, without a name.
             {"program:main", "program:-", "subroutine:s", "subroutine:-", "function:f",
              "function:-"}},
        Case{"ada",
             "procedure P is begin null; end P;\n"
             "task body T is begin null; end T;",
             {"subprogram_body:P", "task_body:T"}},
        Case{"java", "class C { C() {} void m() {} }",
             {"program:-", "constructor_declaration:C", "method_declaration:m"}},
        Case{"csharp", "class C { C() {} void M() { int L() => 1; } }",
             {"constructor_declaration:C", "method_declaration:M",
              "local_function_statement:L"}},
        Case{"kotlin", "fun f() {}", {"function_declaration:f"}},
        Case{"php", "<?php function f() {} $g = function () {}; $h = fn() => 1;",
             {"program:-", "function_definition:f", "function:-", "function:-",
              "arrow_function:-"}},
        Case{"scala", "object O { def f(): Int = 1 }", {"function_definition:f"}}));

}  // namespace
}  // namespace tessik::calls
