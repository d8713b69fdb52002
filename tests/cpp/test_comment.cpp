#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "regions/comment.hpp"

namespace tessik::regions {
namespace {

constexpr SlocMode kAllModes[] = {SlocMode::CStyle, SlocMode::ShellStyle, SlocMode::DoubleDash,
                                  SlocMode::LuaStyle, SlocMode::Bang};

struct Case {
  SlocMode mode;
  std::string line;
  std::optional<std::string> text;  // absent: the line is no whole-line comment
};

const Case kCases[] = {
    // Openers, with and without a space after them, and trailing white space.
    {SlocMode::CStyle, "    // tools:off  ", "tools:off"},
    {SlocMode::CStyle, "    //tools:off", "tools:off"},
    {SlocMode::ShellStyle, "# x", "x"},
    {SlocMode::DoubleDash, "-- x", "x"},
    {SlocMode::LuaStyle, "-- tools:on", "tools:on"},
    {SlocMode::Bang, "\t! x", "x"},
    // Everything after the opener is text, further opener characters too.
    {SlocMode::CStyle, "///tools:off", "/tools:off"},
    {SlocMode::DoubleDash, "---tools:off", "-tools:off"},
    {SlocMode::ShellStyle, "##", "#"},
    // White space inside the text stays.
    {SlocMode::CStyle, "//  a \t b  ", "a \t b"},
    // Code before or after the comment.
    {SlocMode::CStyle, "x = 1; // tools:off", std::nullopt},
    {SlocMode::CStyle, "/* tools:off */ x = 1;", std::nullopt},
    {SlocMode::ShellStyle, "x = 1  # tools:off", std::nullopt},
    // The block form.
    {SlocMode::CStyle, "/* tools:off */", "tools:off"},
    {SlocMode::CStyle, "/*tools:off*/", "tools:off"},
    {SlocMode::CStyle, "/**/", ""},
    {SlocMode::CStyle, "/*/", std::nullopt},  // opener and closer may not overlap
    {SlocMode::CStyle, "/* a */ /* b */", "a */ /* b"},
    {SlocMode::CStyle, "/* tools:off", std::nullopt},
    {SlocMode::LuaStyle, "--[[ tools:off ]]", "tools:off"},
    {SlocMode::LuaStyle, "--[[]]", ""},
    {SlocMode::LuaStyle, "--[[]", "[[]"},
    {SlocMode::LuaStyle, "--[[ tools:off", "[[ tools:off"},
    {SlocMode::DoubleDash, "--[[ tools:off ]]", "[[ tools:off ]]"},
    // Comment syntaxes of other languages.
    {SlocMode::ShellStyle, "// x", std::nullopt},
    {SlocMode::Bang, "// x", std::nullopt},
    {SlocMode::CStyle, "# x", std::nullopt},
    {SlocMode::ShellStyle, "-- x", std::nullopt},
    {SlocMode::DoubleDash, "! x", std::nullopt},
    // Empty comments.
    {SlocMode::ShellStyle, "#", ""},
    {SlocMode::CStyle, "//   ", ""},
    {SlocMode::Bang, "!\r", ""},
    // Unicode White_Space at both ends, U+FEFF not.
    {SlocMode::CStyle, "\xC2\xA0\xE3\x80\x80// tools:off\xE3\x80\x80\xC2\xA0", "tools:off"},
    {SlocMode::ShellStyle, "\xE2\x80\xA8#\xE2\x80\x89x\xC2\x85", "x"},
    {SlocMode::CStyle, "/*\xC2\xA0x\xE3\x80\x80*/", "x"},
    {SlocMode::CStyle, "\xEF\xBB\xBF// tools:off", std::nullopt},
    {SlocMode::CStyle, "// tools:off\xEF\xBB\xBF", "tools:off\xEF\xBB\xBF"},
    {SlocMode::CStyle, "// caf\xC3\xA9", "caf\xC3\xA9"},  // a trailing non-space character
    // A carriage return left on the line is trimmed.
    {SlocMode::CStyle, "// tools:off\r", "tools:off"},
    {SlocMode::CStyle, "/* tools:off */\r", "tools:off"},
};

TEST(MarkerText, ReadsEachCommentForm) {
  for (const Case& c : kCases) {
    std::optional<std::string_view> text = marker_text(c.line, c.mode);
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + ", line '" + c.line + "'");
    EXPECT_EQ(text, c.text);
  }
}

TEST(MarkerText, BlankLinesAreNoCommentInAnySyntax) {
  for (SlocMode mode : kAllModes) {
    EXPECT_EQ(marker_text("", mode), std::nullopt);
    EXPECT_EQ(marker_text(" \t\r\xC2\xA0\xE3\x80\x80", mode), std::nullopt);
  }
}

TEST(MarkerText, GivesAViewIntoTheLine) {
  const std::string line = "  // tools:off  ";
  std::optional<std::string_view> text = marker_text(line, SlocMode::CStyle);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->data(), line.data() + 5);
  EXPECT_EQ(text->size(), 9u);
}

}  // namespace
}  // namespace tessik::regions
