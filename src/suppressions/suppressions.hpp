// The "tools:suppress TOOL:RULE" scan: whole-line suppression comments, each
// with the line it applies to. Textual: no syntax tree is built.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registry/languages.hpp"

namespace tessik::suppressions {

struct Suppression {
  std::uint64_t comment_line = 0;           // 1-based
  std::optional<std::uint64_t> target_line;  // the next line that is not blank
  std::string tool;                          // the first token before its first ":"
  std::string rule;                          // the rest of that token
  // The values of the line's last "HASH:" and "JUSTIFICATION:" tokens, for
  // the scanner's own callers: no Python attribute shows them.
  std::optional<std::string> hash;
  std::optional<std::string> justification;
};

// The suppression comments of `source` (UTF-8) under the comment syntax
// `mode`, in line order; at most one per line.
std::vector<Suppression> suppressions(std::string_view source, SlocMode mode);

}  // namespace tessik::suppressions
