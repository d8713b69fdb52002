#include <gtest/gtest.h>

#include <string>

#include "query/node.hpp"
#include "query/search.hpp"
#include "query/text.hpp"
#include "support.hpp"

namespace tessik {
namespace {

TEST(IsValidUtf8, AcceptsWellFormedAndRejectsTheRest) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii, longer than eight bytes", true},
      {"\xC3\xA9", true},                  // é
      {"\xE2\x82\xAC", true},              // €
      {"\xF0\x9F\x98\x80", true},          // 😀
      {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
      {"\xEF\xBB\xBF", true},              // U+FEFF
      {"\x80", false},                     // stray continuation
      {"\xC3", false},                     // truncated
      {"abcdefgh\xC3", false},             // truncated after the fast path
      {"\xC0\xAF", false},                 // overlong '/'
      {"\xE0\x80\xAF", false},             // overlong three-byte form
      {"\xF0\x80\x80\xAF", false},         // overlong four-byte form
      {"\xED\xA0\x80", false},             // surrogate U+D800
      {"\xF4\x90\x80\x80", false},         // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
      {"\xE2\x82", false},
      {"\xE2\x28\xA1", false},             // bad second byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << "case of " << c.bytes.size() << " bytes";
  }
}

// The 25 code points with the White_Space property, as UTF-8.
const char* const kWhiteSpace[] = {
    "\t", "\n", "\v", "\f", "\r", " ", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84",
    "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
    "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

TEST(TrimWhiteSpace, RemovesEveryWhiteSpaceCodePointAtBothEnds) {
  for (const char* space : kWhiteSpace) {
    std::string text = std::string(space) + "a " + space + "b" + space + space;
    EXPECT_EQ(trim_white_space(text), std::string("a ") + space + "b");
  }
  std::string all;
  for (const char* space : kWhiteSpace) all += space;
  EXPECT_EQ(trim_white_space(all), "");
}

TEST(TrimWhiteSpace, KeepsOtherInvisibleCharacters) {
  const char* const kept[] = {"\xEF\xBB\xBF", "\xE2\x80\x8B", "\xE1\xA0\x8E", "\xC2\xAD"};
  for (const char* c : kept) {  // U+FEFF, U+200B, U+180E, U+00AD
    std::string text = std::string(c) + "x" + c;
    EXPECT_EQ(trim_white_space(text), text);
  }
  EXPECT_EQ(trim_white_space("\xC3\xA9"), "\xC3\xA9");  // é ends in a continuation byte
}

// A source read once for validity gives every node the text node_text gives,
// valid or not, multi-byte characters and bytes that are no UTF-8 included.
TEST(SourceText, GivesEveryNodeTheTextNodeTextGives) {
  for (const std::string source :
       {"x = \"\u00e9\u4e2d\U0001F600\" + f(\u00e9) # \u2028\n",
        "x = \"\xe9\xff\" + f(\xc3) # \xe2\x80\n"}) {
    Tree tree = parse("python", source);
    const SourceText text(source);
    int nodes = 0;
    for (TSNode node : find_descendants(tree.root(), [](TSNode) { return true; })) {
      EXPECT_EQ(text.text(node), node_text(node, source)) << node_kind(node);
      ++nodes;
    }
    EXPECT_GT(nodes, 8);
  }
}

}  // namespace
}  // namespace tessik
