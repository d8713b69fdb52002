#include "regions/comment.hpp"

#include <cstddef>
#include <iterator>

#include "query/text.hpp"

namespace tessik::regions {

namespace {

struct CommentForm {
  SlocMode mode;
  std::string_view line_opener;
  std::string_view block_opener;  // empty: the syntax has no block form
  std::string_view block_closer;
};

// One row per SlocMode, at the index of its value.
constexpr CommentForm kCommentForms[] = {
    //  mode                 line  block opener  block closer
    {SlocMode::CStyle,      "//", "/*",         "*/"},
    {SlocMode::ShellStyle,  "#",  "",           ""},
    {SlocMode::DoubleDash,  "--", "",           ""},
    {SlocMode::LuaStyle,    "--", "--[[",       "]]"},
    {SlocMode::Bang,        "!",  "",           ""},
};

constexpr bool rows_are_well_formed() {
  std::size_t index = 0;
  for (const CommentForm& form : kCommentForms) {
    if (static_cast<std::size_t>(form.mode) != index++) return false;
    if (form.line_opener.empty()) return false;
    // Both openers share their first byte: one byte test rejects a line.
    if (!form.block_opener.empty() && form.block_opener[0] != form.line_opener[0]) return false;
    if (form.block_opener.empty() != form.block_closer.empty()) return false;
  }
  return true;
}
static_assert(rows_are_well_formed());

constexpr bool is_ascii_white_space(unsigned char c) noexcept {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Trimming with an ASCII fast path: only a byte of 0x80 or above needs the
// character to be decoded.
std::string_view trim_front(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (!is_ascii_white_space(c)) break;
      ++i;
    } else {
      std::size_t length = white_space_prefix_length(text.substr(i));
      if (length == 0) break;
      i += length;
    }
  }
  return text.substr(i);
}

std::string_view trim_back(std::string_view text) noexcept {
  std::size_t end = text.size();
  while (end > 0) {
    auto c = static_cast<unsigned char>(text[end - 1]);
    if (c < 0x80) {
      if (!is_ascii_white_space(c)) break;
      --end;
    } else {
      std::size_t length = white_space_suffix_length(text.substr(0, end));
      if (length == 0) break;
      end -= length;
    }
  }
  return text.substr(0, end);
}

}  // namespace

std::optional<std::string_view> marker_text(std::string_view line, SlocMode mode) noexcept {
  auto index = static_cast<std::size_t>(mode);
  if (index >= std::size(kCommentForms)) return std::nullopt;
  const CommentForm& form = kCommentForms[index];

  // Most lines are code: decide on the first byte before trimming the end.
  std::string_view text = trim_front(line);
  if (text.empty() || text[0] != form.line_opener[0]) return std::nullopt;
  text = trim_back(text);

  const std::size_t opener = form.block_opener.size();
  const std::size_t closer = form.block_closer.size();
  if (opener != 0 && text.size() >= opener + closer && text.starts_with(form.block_opener) &&
      text.ends_with(form.block_closer)) {
    return trim_back(trim_front(text.substr(opener, text.size() - opener - closer)));
  }
  if (text.starts_with(form.line_opener)) {
    // The end is trimmed already.
    return trim_front(text.substr(form.line_opener.size()));
  }
  return std::nullopt;
}

}  // namespace tessik::regions
