// UTF-8 validation and Unicode White_Space trimming, shared by every component
// that reads node or line text.
#pragma once

#include <cstdint>
#include <string_view>

namespace tessik {

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence.
bool is_valid_utf8(std::string_view bytes) noexcept;

// True for the 25 code points with the Unicode White_Space property.
constexpr bool is_white_space(char32_t c) noexcept {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  if (c < 0x85) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Length in bytes of the white-space character that starts `text`, or 0.
// `text` must be valid UTF-8.
std::size_t white_space_prefix_length(std::string_view text) noexcept;

// Length in bytes of the white-space character that ends `text`, or 0.
// `text` must be valid UTF-8.
std::size_t white_space_suffix_length(std::string_view text) noexcept;

// `text` without white space at either end. `text` must be valid UTF-8.
std::string_view trim_white_space(std::string_view text) noexcept;

}  // namespace tessik
