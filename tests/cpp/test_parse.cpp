#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "py/errors.hpp"
#include "py/parse.hpp"
#include "query/search.hpp"
#include "registry/grammars.hpp"
#include "support.hpp"

namespace tessik {
namespace {

struct GrammarVersion {
  const char* key;
  uint32_t abi;
  // major.minor.patch from the grammar's metadata; absent for grammars
  // generated before metadata existed (ABI 14).
  std::optional<std::string> version;
};

// What the vendored crates really carry. The fortran crate (0.5.1) was
// generated for ABI 14, without metadata.
const GrammarVersion kGrammarVersions[] = {
    {"c", 15, "0.24.2"},          {"cpp", 14, std::nullopt},
    {"rust", 15, "0.24.1"},       {"python", 15, "0.25.0"},
    {"javascript", 15, "0.25.0"}, {"typescript", 14, std::nullopt},
    {"tsx", 14, std::nullopt},    {"ada", 14, std::nullopt},
    {"go", 15, "0.25.0"},         {"java", 14, std::nullopt},
    {"csharp", 15, "0.23.5"},     {"kotlin", 14, std::nullopt},
    {"swift", 15, "0.7.3"},       {"php", 15, "0.24.2"},
    {"fortran", 14, std::nullopt}, {"scala", 15, "0.26.0"},
    {"lua", 15, "0.5.0"},
};

TEST(Grammars, SeventeenKeysWithTheirAbiAndVersion) {
  ASSERT_EQ(grammars().size(), std::size(kGrammarVersions));
  for (std::size_t i = 0; i < grammars().size(); ++i) {
    const GrammarVersion& expected = kGrammarVersions[i];
    SCOPED_TRACE(expected.key);
    EXPECT_EQ(grammars()[i].key, expected.key);
    const TSLanguage* language = language_for_key(expected.key);
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(ts_language_abi_version(language), expected.abi);
    const TSLanguageMetadata* metadata = ts_language_metadata(language);
    if (expected.version) {
      ASSERT_NE(metadata, nullptr);
      EXPECT_EQ(std::to_string(metadata->major_version) + "." +
                    std::to_string(metadata->minor_version) + "." +
                    std::to_string(metadata->patch_version),
                *expected.version);
    } else {
      EXPECT_EQ(metadata, nullptr);
    }
  }
}

TEST(LanguageForKey, ExactMatchesOnly) {
  for (const char* key : {"C", "Rust", "PYTHON", "", "c ", "ts", "kotlin-ng", "c_sharp"}) {
    EXPECT_EQ(language_for_key(key), nullptr) << key;
  }
  EXPECT_NE(language_for_key("tsx"), nullptr);
}

TEST(Parse, UnknownKeyNamesTheKeyAsPassed) {
  for (std::string key : {"Python", "C", "", "tsx "}) {
    try {
      parse(key, "x");
      ADD_FAILURE() << "no error for '" << key << "'";
    } catch (const ValueError& error) {
      EXPECT_EQ(std::string(error.what()), "unknown language key: " + key);
    }
  }
}

TEST(Parse, EveryKeyParsesEmptyAndBrokenSources) {
  for (const GrammarEntry& entry : grammars()) {
    SCOPED_TRACE(std::string(entry.key));
    Tree empty = parse(entry.key, "");
    ASSERT_TRUE(empty);
    EXPECT_EQ(ts_node_end_byte(empty.root()), 0u);
    // "<?php" so that the php grammar reads code rather than inline text.
    Tree broken = parse(entry.key, "<?php int ( {{ ]] \"");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(ts_node_has_error(broken.root()));
  }
}

TEST(Parse, BytesAfterANulByteAreParsed) {
  std::string source("int a;\0int b;", 13);
  Tree tree = parse("c", source);
  EXPECT_EQ(ts_node_end_byte(tree.root()), 13u);
  std::size_t declarations = find_descendants(tree.root(), [](TSNode node) {
    return node_kind(node) == "declaration";
  }).size();
  EXPECT_GE(declarations, 1u);
  EXPECT_NE(test::sexp(tree.root()).find("identifier"), std::string::npos);
  // The second declaration lies past the NUL byte.
  std::optional<TSNode> last = find_first_descendant(tree.root(), [](TSNode node) {
    return node_kind(node) == "identifier" && ts_node_start_byte(node) > 7;
  });
  EXPECT_TRUE(last);
}

TEST(Parse, SourcesOf4GiBOrMoreAreRefusedBeforeAnyByteIsRead) {
  // The size check comes before the parser reads: no byte behind the view is
  // touched, so a view of the right length over a small buffer suffices.
  static const char byte = 'x';
  std::string_view huge(&byte, std::size_t{1} << 32);
  try {
    parse("c", huge);
    ADD_FAILURE() << "no error for a 4 GiB source";
  } catch (const ValueError& error) {
    EXPECT_NE(std::string(error.what()).find("4 GiB"), std::string::npos) << error.what();
  }
  // The unknown key is still reported first.
  EXPECT_THROW(
      {
        try {
          parse("nope", huge);
        } catch (const ValueError& error) {
          EXPECT_EQ(std::string(error.what()), "unknown language key: nope");
          throw;
        }
      },
      ValueError);
}

// A stop check that says stop once it has been asked `limit` times.
struct CountingStop {
  std::size_t limit;
  std::size_t asked = 0;

  StopCheck check() {
    return {[](void* self) {
              auto* counting = static_cast<CountingStop*>(self);
              return ++counting->asked >= counting->limit;
            },
            this};
  }
};

TEST(Parse, AStopCheckEndsALongParse) {
  // Error recovery all along 800 KB of Rust lines given the c key: this
  // parse asks the check far more than 1,000 times.
  std::string source;
  for (int line = 0; line < 40000; ++line) source += "fn f() -> i32 { 1 }\n";
  CountingStop stop{1000};
  EXPECT_THROW(parse("c", source, stop.check()), Interrupted);
  EXPECT_EQ(stop.asked, 1000u);
}

TEST(Parse, AStopCheckThatNeverStopsChangesNothing) {
  std::string source = test::nested("int f(){", "if (x) {", "g();", "}", "}", 2000) + "int (";
  CountingStop never{std::size_t(-1)};
  Tree checked = parse("c", source, never.check());
  Tree plain = parse("c", source);
  EXPECT_GT(never.asked, 10u);  // asked all along the parse
  EXPECT_EQ(test::sexp(checked.root()), test::sexp(plain.root()));
}

}  // namespace
}  // namespace tessik
