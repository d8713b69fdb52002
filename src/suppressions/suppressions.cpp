#include "suppressions/suppressions.hpp"

#include <cstddef>
#include <utility>

#include "query/text.hpp"
#include "regions/comment.hpp"
#include "regions/lines.hpp"

namespace tessik::suppressions {

namespace {

// The marker with its single space: a tab or a second word in its place is
// no suppression.
constexpr std::string_view kMarker = "tools:suppress ";
static_assert(kMarker.size() == 15);

constexpr std::string_view kHash = "HASH:";
constexpr std::string_view kJustification = "JUSTIFICATION:";

std::size_t char_length(unsigned char lead) noexcept {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// The tokens of a suppression's text: runs of characters split at Unicode
// White_Space outside double quotes. Quotes stay in their token, and a quote
// never closed carries its token to the end of the text. Since separators
// are dropped and nothing else is, every token is a slice of the text.
class TokenReader {
 public:
  explicit TokenReader(std::string_view text) noexcept : text_(text) {}

  std::optional<std::string_view> next() noexcept {
    while (pos_ < text_.size()) {
      std::size_t space = white_space_prefix_length(text_.substr(pos_));
      if (space == 0) break;
      pos_ += space;
    }
    if (pos_ == text_.size()) return std::nullopt;
    const std::size_t start = pos_;
    bool quoted = false;
    while (pos_ < text_.size()) {
      auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && white_space_prefix_length(text_.substr(pos_)) != 0) {
        break;
      }
      pos_ += char_length(c);
    }
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string_view strip_quotes(std::string_view text) noexcept {
  while (text.starts_with('"')) text.remove_prefix(1);
  while (text.ends_with('"')) text.remove_suffix(1);
  return text;
}

// The suppression that a comment text holds, without its lines.
std::optional<Suppression> parse_suppression(std::string_view comment) {
  if (!comment.starts_with(kMarker)) return std::nullopt;
  TokenReader tokens(trim_white_space(comment.substr(kMarker.size())));
  std::optional<std::string_view> first = tokens.next();
  if (!first) return std::nullopt;
  std::size_t colon = first->find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == first->size()) {
    return std::nullopt;
  }
  Suppression found;
  found.tool = first->substr(0, colon);
  found.rule = first->substr(colon + 1);
  // Later tokens: the last of each kind wins, anything else is passed over
  // (a second TOOL:RULE token included).
  while (std::optional<std::string_view> token = tokens.next()) {
    if (token->starts_with(kHash)) {
      found.hash = token->substr(kHash.size());
    } else if (token->starts_with(kJustification)) {
      found.justification = strip_quotes(token->substr(kJustification.size()));
    }
  }
  return found;
}

// The number of the first line that `lines` yields with any text other than
// white space, or none.
std::optional<std::uint64_t> next_non_blank_line(regions::LineReader lines) {
  while (std::optional<regions::Line> line = lines.next()) {
    if (!trim_white_space(line->text).empty()) return line->number;
  }
  return std::nullopt;
}

}  // namespace

std::vector<Suppression> suppressions(std::string_view source, SlocMode mode) {
  std::vector<Suppression> found;
  // A "\r" before a line's "\n" stays in the text: both the comment text and
  // the blank-line test trim it as white space.
  regions::LineReader lines(source);
  while (std::optional<regions::Line> line = lines.next()) {
    std::optional<std::string_view> comment = regions::marker_text(line->text, mode);
    if (!comment) continue;
    std::optional<Suppression> suppression = parse_suppression(*comment);
    if (!suppression) continue;
    suppression->comment_line = line->number;
    // A look-ahead from here: it stops at the first line with text, so the
    // whole scan stays linear.
    suppression->target_line = next_non_blank_line(lines);
    found.push_back(std::move(*suppression));
  }
  return found;
}

}  // namespace tessik::suppressions
