/*
 * Checks that language keys map to their SlocMode, that keys without a row raise ValueError naming
 * the key as passed, and that languages() returns one shared table of 16 rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "py/errors.hpp"
#include "py/sloc_mode.hpp"
#include "registry/languages.hpp"

namespace tessik {
namespace {

TEST(SlocModeForKey, ModesOfTheTableRows) {
  const std::pair<const char*, SlocMode> cases[] = {
      {"c", SlocMode::CStyle},          {"python", SlocMode::ShellStyle},
      {"ada", SlocMode::DoubleDash},    {"lua", SlocMode::LuaStyle},
      {"fortran", SlocMode::Bang},      {"scala", SlocMode::CStyle},
  };
  for (const auto& [key, mode] : cases) EXPECT_EQ(sloc_mode_for_key(key), mode) << key;
}

TEST(SlocModeForKey, KeysWithoutARowAreRefused) {
  // tsx is a grammar key with no row here, and matching is exact, so case changes and a trailing
  // space also fail.
  for (std::string key : {"tsx", "", "C", "Python", "lua "}) {
    try {
      sloc_mode_for_key(key);
      ADD_FAILURE() << "no error for '" << key << "'";
    } catch (const ValueError& error) {
      EXPECT_EQ(std::string(error.what()), "unknown language key: " + key);
    }
  }
}

TEST(Languages, BuiltOnceAndSharedByEveryReader) {
  // Equal data pointers show each call returns the same storage rather than building the table
  // again.
  EXPECT_EQ(languages().data(), languages().data());
  EXPECT_EQ(languages().size(), 16u);
}

}  // namespace
}  // namespace tessik
