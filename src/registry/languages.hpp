// The language table: the languages the module serves, their file extensions
// and their comment syntax.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessik {

// The comment syntax of a language; what each value means for a line of
// source is up to the comment-directive scanners.
enum class SlocMode : std::uint8_t {
  CStyle = 0,
  ShellStyle = 1,
  DoubleDash = 2,
  LuaStyle = 3,
  Bang = 4,
};

struct LanguageInfo {
  std::string_view name;
  std::string_view key;
  std::span<const std::string_view> extensions;
  std::span<const std::string_view> explicit_only;
  SlocMode sloc_mode;
};

// The 16 rows of the table, in table order. Built on first use, under the
// compiler's thread-safe guard for function-local statics, then only read.
std::span<const LanguageInfo> languages();

// The human-readable summary of the table, for `--supported-languages`-style
// command-line flags.
std::string supported_languages_report();

}  // namespace tessik
