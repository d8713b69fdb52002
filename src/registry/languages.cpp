/*
 * Holds the language table: per-language extension arrays, rows that tie a display name and key to
 * those arrays and a comment syntax, and a text report built from the rows. languages() copies
 * kRows once into a function-local vector and hands out spans over it. supported_languages_report
 * reads the rows only through languages() and pads every name to the widest one.
 */
#include "registry/languages.hpp"

#include <algorithm>
#include <vector>

namespace tessik {

namespace {

using Ext = std::string_view;

constexpr Ext kC[] = {"c"};
// Explicit-only extensions are kept apart from the main list. The report shows them only in the
// "(also ... when passed explicitly)" note.
constexpr Ext kCExplicit[] = {"h"};
constexpr Ext kCpp[] = {"cpp", "cc", "cxx", "hpp", "hxx"};
constexpr Ext kRust[] = {"rs"};
constexpr Ext kPython[] = {"py"};
constexpr Ext kJavaScript[] = {"js", "mjs", "cjs", "jsx"};
constexpr Ext kTypeScript[] = {"ts", "tsx"};
constexpr Ext kAda[] = {"adb", "ada"};
constexpr Ext kAdaExplicit[] = {"ads"};
constexpr Ext kGo[] = {"go"};
constexpr Ext kJava[] = {"java"};
constexpr Ext kCSharp[] = {"cs"};
constexpr Ext kKotlin[] = {"kt", "kts"};
constexpr Ext kSwift[] = {"swift"};
constexpr Ext kPhp[] = {"php"};
// Upper- and lower-case spellings are separate entries, listed here one by one.
constexpr Ext kFortran[] = {"f90", "f95", "f03", "f08", "F90", "F95", "F03", "F08"};
constexpr Ext kScala[] = {"scala", "sc"};
constexpr Ext kLua[] = {"lua"};

// A row given {} gets an empty explicit_only span, which makes the report leave out its note. Each
// sloc_mode value is an index into the comment-form table of the regions scanner.
constexpr LanguageInfo kRows[] = {
    {"C", "c", kC, kCExplicit, SlocMode::CStyle},
    {"C++", "cpp", kCpp, {}, SlocMode::CStyle},
    {"Rust", "rust", kRust, {}, SlocMode::CStyle},
    {"Python", "python", kPython, {}, SlocMode::ShellStyle},
    {"JavaScript", "javascript", kJavaScript, {}, SlocMode::CStyle},
    {"TypeScript", "typescript", kTypeScript, {}, SlocMode::CStyle},
    {"Ada", "ada", kAda, kAdaExplicit, SlocMode::DoubleDash},
    {"Go", "go", kGo, {}, SlocMode::CStyle},
    {"Java", "java", kJava, {}, SlocMode::CStyle},
    {"C#", "csharp", kCSharp, {}, SlocMode::CStyle},
    {"Kotlin", "kotlin", kKotlin, {}, SlocMode::CStyle},
    {"Swift", "swift", kSwift, {}, SlocMode::CStyle},
    {"PHP", "php", kPhp, {}, SlocMode::CStyle},
    {"Fortran", "fortran", kFortran, {}, SlocMode::Bang},
    {"Scala", "scala", kScala, {}, SlocMode::CStyle},
    {"Lua", "lua", kLua, {}, SlocMode::LuaStyle},
};

// Writes each extension with a leading "." and one space between entries, with no trailing space.
// For example, {"kt", "kts"} gives ".kt .kts", and an empty span writes nothing.
void append_extensions(std::string& out, std::span<const std::string_view> extensions) {
  bool first = true;
  for (std::string_view ext : extensions) {
    if (!first) out += ' ';
    out += '.';
    out += ext;
    first = false;
  }
}

}  // namespace

std::span<const LanguageInfo> languages() {
  static const std::vector<LanguageInfo> table(std::begin(kRows), std::end(kRows));
  return table;
}

std::string supported_languages_report() {
  std::span<const LanguageInfo> rows = languages();
  std::size_t width = 0;
  for (const LanguageInfo& row : rows) width = std::max(width, row.name.size());

  std::string out = "Supported languages:\n";
  for (const LanguageInfo& row : rows) {
    out += "  ";
    out += row.name;
    // Pads to the longest name, measured in bytes. With "JavaScript" and "TypeScript" at 10 bytes,
    // "C" gets 9 spaces before the two-space gap, so all extension columns line up.
    out.append(width - row.name.size(), ' ');
    out += "  ";
    append_extensions(out, row.extensions);
    if (!row.explicit_only.empty()) {
      out += "  (also ";
      append_extensions(out, row.explicit_only);
      out += " when passed explicitly)";
    }
    out += '\n';
  }
  return out;
}

}  // namespace tessik
