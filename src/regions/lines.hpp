// The line unit of the comment-directive scanners: the source cut after every
// "\n", read one line at a time as views into the source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace tessik::regions {

struct Line {
  std::uint64_t number;  // from 1
  std::size_t start;     // byte offset of the line's first byte
  std::string_view text; // without the final "\n"; a "\r" before it stays
};

// Walks the lines of `source` front to back. "\n" alone separates lines: a
// lone "\r" is text. A final "\n" starts no further line, so an empty source
// has no lines. Copying a reader gives an independent look-ahead.
class LineReader {
 public:
  explicit LineReader(std::string_view source) noexcept : source_(source) {}

  std::optional<Line> next() noexcept {
    if (offset_ >= source_.size()) return std::nullopt;
    const char* begin = source_.data() + offset_;
    std::size_t rest = source_.size() - offset_;
    const void* newline = std::memchr(begin, '\n', rest);
    std::size_t length =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) : rest;
    Line line{++number_, offset_, std::string_view(begin, length)};
    offset_ += newline ? length + 1 : length;
    return line;
  }

  // The number of lines read so far, which is the last line's number.
  std::uint64_t lines_read() const noexcept { return number_; }

 private:
  std::string_view source_;
  std::size_t offset_ = 0;
  std::uint64_t number_ = 0;
};

}  // namespace tessik::regions
