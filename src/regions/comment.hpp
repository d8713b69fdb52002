// Whole-line comments: whether one line of source is, as a whole, a comment
// in the comment syntax of its language, and the comment's text if it is.
#pragma once

#include <optional>
#include <string_view>

#include "registry/languages.hpp"

namespace tessik::regions {

// The text of `line` as a whole-line comment under `mode`, trimmed of Unicode
// White_Space at both ends; absent when the trimmed line is no comment. The
// block form ("/*" ... "*/", "--[[" ... "]]") is tried before the line form.
// The result is a view into `line`; an empty comment gives the empty text.
// Allocation-free. `line` must be valid UTF-8; terminator bytes left on it
// are white space.
std::optional<std::string_view> marker_text(std::string_view line, SlocMode mode) noexcept;

}  // namespace tessik::regions
