#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imports/rules.hpp"
#include "imports/text.hpp"
#include "query/search.hpp"
#include "support.hpp"

namespace tessik::imports {
namespace {

TEST(Unquote, RemovesOneMatchingPairOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"<stdio.h>", "stdio.h"},
      {"'a'", "a"},
      {"\"\"", ""},
      {"\"", "\""},
      {"\"a'", "\"a'"},
      {"<a\"", "<a\""},
      {"'a\"", "'a\""},
      {"\"<x>\"", "<x>"},
      {"`raw`", "`raw`"},
      {"", ""},
      {"<", "<"},
      {"\" a \"", " a "},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(unquote(text), expected) << text;
}

// The trimmed text of the first node of `kind` in the tree of `source`.
std::string text_of_first(const char* key, const std::string& source, std::string_view kind) {
  Tree tree = parse(key, source);
  std::optional<TSNode> node =
      find_first_descendant(tree.root(), [&](TSNode n) { return node_kind(n) == kind; });
  if (!node) return "<no node>";
  return std::string(node_text(*node, source));
}

TEST(NodeText, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
  // The string's content spans the spaces, the inner text and the trailing
  // space and line feed; only the ends are trimmed.
  EXPECT_EQ(text_of_first("python", "x = '''  a . b \n'''\n", "string_content"), "a . b");
  // U+3000 and U+00A0 are Unicode white space.
  EXPECT_EQ(text_of_first("python", "x = '''\u3000a\u00a0'''\n", "string_content"), "a");
}

TEST(NodeText, InvalidUtf8ReadsAsTheEmptyText) {
  EXPECT_EQ(text_of_first("c", "#include \"\xff.h\"\n", "string_content"), "");
  EXPECT_EQ(text_of_first("c", "#include \"ok.h\"\n", "string_content"), "ok.h");
}

// The guard test reads only the ends of a text, and answers as a comparison of
// the whole trimmed text does.
TEST(NodeTextIs, AnswersAsTheTrimmedTextComparedWhole) {
  const std::pair<std::string, bool> cases[] = {
      {"require", true},
      {"  require \n", true},
      {"\u3000require\u00a0\u2028", true},
      {"requires", false},
      {"xrequire", false},
      {"re quire", false},
      {"require x", false},
      {"require\xff", false},        // not valid UTF-8 after the text
      {"\xffrequire", false},        // nor before it
      {"\xe3\x80require", false},    // a white-space character cut short
      {"require\xe3\x80", false},
      {"require\u3000\xff", false},  // valid white space, then invalid bytes
      {"", false},
  };
  for (const auto& [content, expected] : cases) {
    std::string source = "x = '''" + content + "'''\n";
    Tree tree = parse("python", source);
    std::optional<TSNode> node = find_first_descendant(
        tree.root(), [](TSNode n) { return node_kind(n) == "string_content"; });
    if (!node) {
      EXPECT_TRUE(content.empty());
      continue;
    }
    EXPECT_EQ(node_text_is(*node, source, "require"), expected) << content;
    EXPECT_EQ(node_text(*node, source) == "require", expected) << content;
  }
}

// What `extract_for` appends for every node of the tree, in preorder.
template <class Extract>
std::vector<std::string> extracted(const char* key, const std::string& source,
                                   Extract extract_for) {
  Tree tree = parse(key, source);
  std::vector<std::string> sources;
  for (TSNode node : find_descendants(tree.root(), [](TSNode) { return true; })) {
    extract_for(node, source, sources);
  }
  return sources;
}

TEST(LanguageRows, EachAppliesItsRowLikeExtract) {
  using Strings = std::vector<std::string>;
  EXPECT_EQ(extracted("ada", "with Ada.Text_IO, Foo;\n", extract_ada),
            (Strings{"Ada.Text_IO", "Foo"}));
  EXPECT_EQ(extracted("kotlin", "import a.b.C\nimport d.*\n", extract_kotlin),
            (Strings{"a.b.C", "d"}));
  EXPECT_EQ(extracted("swift", "import Foundation\n", extract_swift), (Strings{"Foundation"}));
  EXPECT_EQ(extracted("scala", "import a.b, c.d\n", extract_scala), (Strings{"a.b.c.d"}));
  auto scala = [](TSNode node, std::string_view source, Strings& sources) {
    extract(node, source, "scala", sources);
  };
  EXPECT_EQ(extracted("scala", "import a.b, c.d\n", scala), (Strings{"a.b.c.d"}));
}

}  // namespace
}  // namespace tessik::imports
