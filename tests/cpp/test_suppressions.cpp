/*
 * Checks that one suppression comment yields one Suppression whose hash and justification come
 * from the last HASH: and JUSTIFICATION: tokens of its line. Each case is a single C-style comment
 * line followed by a code line, read with SlocMode::CStyle.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "suppressions/suppressions.hpp"

namespace tessik::suppressions {
namespace {

// The "HASH:" and "JUSTIFICATION:" tokens that no Python attribute shows.
TEST(Suppressions, KeepsTheLastHashAndJustificationOfTheLine) {
  struct Case {
    std::string comment;
    std::optional<std::string> hash;
    std::optional<std::string> justification;
  };
  // An empty value after a token gives an empty string rather than none; HASH keeps its quotes,
  // while a quoted JUSTIFICATION loses them and may hold spaces.
  const Case cases[] = {
      {"// tools:suppress lint:E1", std::nullopt, std::nullopt},
      {"// tools:suppress lint:E1 HASH:ab12 JUSTIFICATION:ok", "ab12", "ok"},
      {"// tools:suppress lint:E1 HASH: JUSTIFICATION:", "", ""},
      {"// tools:suppress lint:E1 HASH:\"q\" JUSTIFICATION:\"a b\"", "\"q\"", "a b"},
      {"// tools:suppress lint:E1 JUSTIFICATION:\"\"a\"b\"\"", std::nullopt, "a\"b"},
      {"// tools:suppress lint:E1 HASH:1 HASH:2 JUSTIFICATION:x JUSTIFICATION:y", "2", "y"},
      // Case-sensitive, and only after the first token.
      {"// tools:suppress lint:E1 hash:1 Justification:x HASH JUSTIFICATION", std::nullopt,
       std::nullopt},
      {"// tools:suppress HASH:1 JUSTIFICATION:x", std::nullopt, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    // The appended code line follows the comment, so exactly one suppression is expected.
    std::vector<Suppression> found = suppressions(c.comment + "\nx\n", SlocMode::CStyle);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].hash, c.hash);
    EXPECT_EQ(found[0].justification, c.justification);
  }
}

}  // namespace
}  // namespace tessik::suppressions
